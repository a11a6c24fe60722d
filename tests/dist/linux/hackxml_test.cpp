// hackxml_test.cpp - the screen-saver daemon's description of the hack offers exactly the
// presentation choices the settings know: every value of scaling, filter and monitors once, as the
// option the program takes, beside an entry that leaves the settings file to decide.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "platform/choices.h"

#ifdef YUKIWARI_HACK_XML
TEST(HackXml, OffersEveryChoice) {
    std::ifstream in(YUKIWARI_HACK_XML);
    ASSERT_TRUE(in) << YUKIWARI_HACK_XML;
    std::stringstream text;
    text << in.rdbuf();
    const std::string xml = text.str();
    std::map<std::string, std::multiset<std::string>> offered;
    // Every arg-set="--KEY VALUE" (plain search: std::regex trips GCC's warnings in the sanitizer build).
    const std::string mark = "arg-set=\"--";
    for (size_t at = xml.find(mark); at != std::string::npos; at = xml.find(mark, at + 1)) {
        const size_t key = at + mark.size(), space = xml.find(' ', key), end = xml.find('"', key);
        if (space == std::string::npos || end == std::string::npos || space > end) continue;
        offered[xml.substr(key, space - key)].insert(xml.substr(space + 1, end - space - 1));
    }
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
