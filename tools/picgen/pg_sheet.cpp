// pg_sheet.cpp - lays the 64 pictures out as a contact sheet: backgrounds, narrow pairs, wide pairs.
#include "pg_sheet.h"
#include <cstdio>
#include "pg_catalogue.h"

namespace {
// Draws one PNG that shows the catalogue's pictures as labelled thumbnails, grouped in three
// sections by kind. PGwriteContactSheet first adds up the section heights to size the cairo
// surface, then walks the catalogue again with the same cell formulas to place the thumbnails, so
// the two passes must change together. Characters go through onBackground, which composites them
// over a crop of picture 300 or 301, before thumb scales and labels them. The picture list is
// indexed in step with PGcatalogue and needs an entry, even an empty one, for each row of it.
constexpr double kMargin = 16, kGap = 8, kLabel = 16, kTitle = 36;

// A character over a crop of the background the show would put it on.
PGpixels onBackground(const PGpixels& ch, const PGpixels* bg, int x0) {
    PGpixels view{ch.w, ch.h, false, std::vector<uint8_t>(size_t(ch.w) * size_t(ch.h) * 3), {}};
    for (int y = 0; y < ch.h; ++y)
        for (int x = 0; x < ch.w; ++x) {
            uint8_t* p = &view.rgb[size_t(y * ch.w + x) * 3];
            if (bg && !bg->rgb.empty()) {
                // A crop that runs past the right edge repeats the background's last column. The
                // row is used as it is, so the background needs at least ch.h rows.
                const uint8_t* s = &bg->rgb[size_t(y * bg->w + std::min(x + x0, bg->w - 1)) * 3];
                p[0] = s[0];
                p[1] = s[1];
                p[2] = s[2];
            } else {
                // With no background at hand, a bluish gradient stands in: row 240 gives 130, 140,
                // 170.
                p[0] = uint8_t(90 + y / 6);
                p[1] = uint8_t(100 + y / 6);
                p[2] = uint8_t(140 + y / 8);
            }
        }
    PGcompositeOver(view, ch, 0, 0);
    return view;
}

void thumb(cairo_t* cr, const PGpixels& px, double x, double y, double w, int id) {
    // One scale for both axes keeps the proportions, and the drawn height follows from px.h.
    double scale = w / double(px.w);
    cairo_surface_t* s = PGcairoSurface(px);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(s);
    char label[16];
    std::snprintf(label, sizeof label, "%d", id);
    cairo_set_source_rgb(cr, 0.78, 0.82, 0.9);
    cairo_move_to(cr, x + 2, y + double(px.h) * scale + 12);
    cairo_show_text(cr, label);
}
}  // namespace

bool PGwriteContactSheet(const std::string& path, const std::vector<PGpixels>& pics, int width) {
    const double W = width;
    struct Section {
        PGkind kind;
        int perRow;
    };
    const Section sections[3] = {{PG_BACKGROUND, 4}, {PG_NARROW, 8}, {PG_WIDE, 6}};
    // Height: each section's rows of thumbnails with labels.
    double height = kTitle + kMargin;
    for (const Section& s : sections) {
        int n = 0;
        for (const PGentry& e : PGcatalogue) n += e.kind == s.kind;
        double tw = (W - 2 * kMargin - kGap * (s.perRow - 1)) / s.perRow;
        double th = tw * 480.0 / PGwidth(s.kind);
        // The integer division rounds up, so a part-filled row gets full height: 10 pictures at 4
        // per row give 13 / 4 = 3 rows.
        height += double((n + s.perRow - 1) / s.perRow) * (th + kLabel + kGap) + kMargin;
    }
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, int(height));
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.11, 0.12, 0.16);
    cairo_paint(cr);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 18);
    cairo_set_source_rgb(cr, 0.9, 0.92, 0.96);
    cairo_move_to(cr, kMargin, 26);
    cairo_show_text(cr, "yukiwari - the 64 built-in pictures");
    cairo_set_font_size(cr, 11);
    const PGpixels* bg300 = nullptr;
    const PGpixels* bg301 = nullptr;
    for (int i = 0; i < PG_COUNT; ++i) {
        // A background missing from the catalogue leaves its pointer null, which onBackground
        // accepts.
        if (PGcatalogue[i].id == 300) bg300 = &pics[size_t(i)];
        if (PGcatalogue[i].id == 301) bg301 = &pics[size_t(i)];
    }
    double y = kTitle + kMargin;
    for (const Section& s : sections) {
        double tw = (W - 2 * kMargin - kGap * (s.perRow - 1)) / s.perRow;
        double th = tw * 480.0 / PGwidth(s.kind);
        int col = 0;
        for (int i = 0; i < PG_COUNT; ++i) {
            const PGentry& e = PGcatalogue[i];
            if (e.kind != s.kind) continue;
            const PGpixels& px = pics[size_t(i)];
            double x = kMargin + double(col) * (tw + kGap);
            // An empty entry draws nothing but still takes its cell, which keeps the layout in
            // line with the height computed above.
            if (!px.rgb.empty()) {
                if (e.kind == PG_BACKGROUND) thumb(cr, px, x, y, tw, e.id);
                else thumb(cr, onBackground(px, e.kind == PG_NARROW ? bg300 : bg301, e.kind == PG_NARROW ? 152 : 20), x, y, tw, e.id);
            }
            if (++col == s.perRow) {
                col = 0;
                y += th + kLabel + kGap;
            }
        }
        // Only a part-filled last row still needs the step down; a full one has already moved y.
        if (col) y += th + kLabel + kGap;
        y += kMargin;
    }
    cairo_destroy(cr);
    bool ok = cairo_surface_write_to_png(sheet, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(sheet);
    return ok;
}
