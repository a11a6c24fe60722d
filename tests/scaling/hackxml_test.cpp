// hackxml_test.cpp - the screen-saver daemon's description of the hack offers exactly the
// presentation choices the settings know: every value of scaling, filter and monitors once, as the
// option the program takes, beside an entry that leaves the settings file to decide.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "host/choices.h"

#ifdef YUKIWARI_HACK_XML
TEST(HackXml, OffersEveryChoice) {
    std::ifstream in(YUKIWARI_HACK_XML);
    ASSERT_TRUE(in) << YUKIWARI_HACK_XML;
    std::stringstream text;
    text << in.rdbuf();
    const std::string xml = text.str();
    std::map<std::string, std::multiset<std::string>> offered;
    const std::regex option(R"re(arg-set="--(scaling|filter|monitors) ([a-z-]+)")re");
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), option); it != std::sregex_iterator(); ++it)
        offered[(*it)[1]].insert((*it)[2]);
    for (ChoiceId id : {CHOICE_SCALING, CHOICE_FILTER, CHOICE_MONITORS}) {
        const ChoiceKey& key = CHOICE_KEYS[id];
        SCOPED_TRACE(key.key);
        std::multiset<std::string> want;
        for (int32_t v = 0; v < key.count; ++v) want.insert(key.values[v].name);
        EXPECT_EQ(offered[key.key], want);
        EXPECT_NE(xml.find(std::string("<select id=\"") + key.key + "\">"), std::string::npos);
        EXPECT_NE(xml.find(std::string("<option id=\"") + key.key + "-file\""), std::string::npos);
    }
}
#endif
