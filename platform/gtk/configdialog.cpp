// configdialog.cpp - the configuration dialog in GTK: caption, two check boxes, OK and Cancel, laid
// out in dialog units converted through the dialog font's base units, modal; beside them the
// presentation choices, each a labelled list in Japanese and English.
#include "platform/gtk/configdialog.h"

#include <gdk/gdkx.h>
#include <glib-unix.h>
#include <gtk/gtk.h>
#include <signal.h>

#include <initializer_list>
#include <string>

namespace {
// The font the dialog asks for, then an installed substitute with the same metrics, then any.
constexpr const char* kFontFamilies = "\"ＭＳ Ｐゴシック\", \"MS PGothic\", \"IPAPGothic\", \"IPAGothic\", sans-serif";

// Shows the modal dialog and passes the two check box states in and out through the caller's
// request. The exported function starts GTK, installs a style sheet, measures the font, and only
// then places the controls, because their pixel positions come from the measured base units. The
// request is written only after OK. The result is 1 for OK, 0 for any other way of closing, and -1
// when GTK cannot start.
struct Control {
    int x, y, w, h;   // dialog units
};
constexpr Control kDialog{0, 0, 139, 55};
constexpr Control kOk{20, 35, 37, 13};
constexpr Control kCancel{83, 35, 37, 13};
constexpr Control kFullScreen{7, 7, 77, 10};
constexpr Control kEnlarged{7, 21, 62, 10};

// The desktop's font size in points (the toolkit's font setting), 9 when it names none.
double desktopPoints() {
    gchar* name = nullptr;
    g_object_get(gtk_settings_get_default(), "gtk-font-name", &name, nullptr);
    double points = 9;
    if (name) {
        PangoFontDescription* d = pango_font_description_from_string(name);
        // Pango stores sizes multiplied by PANGO_SCALE (1024), so 11264 means 11 points. A font
        // name without a size yields 0 and leaves the 9.
        if (pango_font_description_get_size(d) > 0) points = pango_font_description_get_size(d) / double(PANGO_SCALE);
        pango_font_description_free(d);
        g_free(name);
    }
    return points;
}

// Dialog base units of the font: the average width of the 52 Latin letters, and the line height.
void baseUnits(GtkWidget* widget, const std::string& font, int* bx, int* by) {
    PangoContext* context = gtk_widget_get_pango_context(widget);
    PangoFontDescription* desc = pango_font_description_from_string(font.c_str());
    PangoLayout* layout = pango_layout_new(context);
    pango_layout_set_font_description(layout, desc);
    pango_layout_set_text(layout, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", -1);
    int w = 0, h = 0;
    // Width over 26 is twice the average letter width, so adding 1 and halving rounds to nearest:
    // 338 pixels give 13, then 7 for an average of 6.5.
    pango_layout_get_pixel_size(layout, &w, &h);
    *bx = (w / 26 + 1) / 2;
    *by = h;
    g_object_unref(layout);
    pango_font_description_free(desc);
    // A zero unit would collapse the whole layout, so an unusable measurement falls back to 6 by
    // 12.
    if (*bx < 1) *bx = 6;
    if (*by < 1) *by = 12;
}

// A horizontal unit is a quarter of bx, a vertical one an eighth of by. Multiplying first keeps
// the fraction until the end: with 6 and 12, kOk lands at 30,52 and measures 55 by 19.
void place(GtkFixed* fixed, GtkWidget* w, const Control& c, int bx, int by) {
    gtk_widget_set_size_request(w, c.w * bx / 4, c.h * by / 8);
    gtk_fixed_put(fixed, w, c.x * bx / 4, c.y * by / 8);
}

GdkWindow* parentWindow(const YKConfigDialogRequest& r) {
    GdkDisplay* display = gdk_display_get_default();
    // The foreign-window call below works only on an X11 display; elsewhere the dialog simply has
    // no parent.
    if (!GDK_IS_X11_DISPLAY(display)) return nullptr;
    if (r.parentKind == 1 && r.parent != 0) {
        // Null when that window no longer exists; the active window is then used instead, as it is
        // for a zero id.
        if (GdkWindow* w = gdk_x11_window_foreign_new_for_display(display, static_cast<Window>(r.parent))) return w;
    }
    if (r.parentKind == 0) return nullptr;
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    return gdk_screen_get_active_window(gdk_screen_get_default());
    G_GNUC_END_IGNORE_DEPRECATIONS
}

// A choice's text in both languages: "拡大の仕方 / Scaling".
std::string bothTexts(const char* ja, const char* en) { return std::string(ja) + " / " + en; }

// With YUKIWARI_DIALOG_REPORT set: how many characters of the labels and of the lists' texts no
// installed font could draw, the size of the original controls' block, and each list's value.
void reportGlyphs(std::initializer_list<GtkWidget*> buttons, GtkWidget* const labels[CHOICE_COUNT],
                  GtkWidget* const combos[CHOICE_COUNT], GtkWidget* block) {
    if (!g_getenv("YUKIWARI_DIALOG_REPORT")) return;
    int unknown = 0;
    auto count = [&](GtkWidget* label) {
        if (GTK_IS_LABEL(label)) unknown += pango_layout_get_unknown_glyphs_count(gtk_label_get_layout(GTK_LABEL(label)));
    };
    for (GtkWidget* w : buttons) count(gtk_bin_get_child(GTK_BIN(w)));
    std::string values;
    for (int32_t i = 0; i < CHOICE_COUNT; ++i) {
        count(labels[i]);
        // Every value's text, measured in a layout of the list's own font.
        for (int32_t v = 0; v < CHOICE_KEYS[i].count; ++v) {
            PangoLayout* layout = gtk_widget_create_pango_layout(combos[i], "");
            pango_layout_set_text(layout, bothTexts(CHOICE_KEYS[i].values[v].textJa, CHOICE_KEYS[i].values[v].textEn).c_str(), -1);
            unknown += pango_layout_get_unknown_glyphs_count(layout);
            g_object_unref(layout);
        }
        const gchar* id = gtk_combo_box_get_active_id(GTK_COMBO_BOX(combos[i]));
        values += std::string(" ") + CHOICE_KEYS[i].key + "=" + (id ? id : "?");
    }
    int w = 0, h = 0;
    gtk_widget_get_size_request(block, &w, &h);
    g_printerr("yukiwari-dialog: unknown-glyphs=%d block=%dx%d%s\n", unknown, w, h, values.c_str());
}

// The presentation choices: per choice a label and under it the list, in a column below the original
// controls (which keep their places and sizes), each list set to the value the file holds.
GtkWidget* choicesGrid(const YKConfigDialogRequest& r, GtkWidget* combos[CHOICE_COUNT], GtkWidget* labels[CHOICE_COUNT]) {
    GtkWidget* grid = gtk_grid_new();
    gtk_grid_set_row_spacing(GTK_GRID(grid), 4);
    gtk_grid_set_column_spacing(GTK_GRID(grid), 8);
    g_object_set(grid, "margin", 8, nullptr);
    for (int32_t i = 0; i < CHOICE_COUNT; ++i) {
        const ChoiceKey& key = CHOICE_KEYS[i];
        labels[i] = gtk_label_new(bothTexts(key.labelJa, key.labelEn).c_str());
        gtk_widget_set_halign(labels[i], GTK_ALIGN_START);
        combos[i] = gtk_combo_box_text_new();
        gtk_widget_set_name(combos[i], key.key);
        for (int32_t v = 0; v < key.count; ++v)
            gtk_combo_box_text_append(GTK_COMBO_BOX_TEXT(combos[i]), key.values[v].name,
                                      bothTexts(key.values[v].textJa, key.values[v].textEn).c_str());
        const int32_t value = r.choices[i] >= 0 && r.choices[i] < key.count ? r.choices[i] : key.fallback;
        gtk_combo_box_set_active(GTK_COMBO_BOX(combos[i]), value);
        gtk_label_set_mnemonic_widget(GTK_LABEL(labels[i]), combos[i]);
        gtk_grid_attach(GTK_GRID(grid), labels[i], 0, 2 * i, 1, 1);
        gtk_grid_attach(GTK_GRID(grid), combos[i], 0, 2 * i + 1, 1, 1);
    }
    return grid;
}

// What a signal that asks the program to end finds: the dialog, and the message box when one is up.
struct Ending {
    GtkWidget* dialog = nullptr;
    GtkWidget* box = nullptr;
    bool asked = false;
};

// Such a signal closes the dialog as Cancel does (nothing is written), also from within a box.
gboolean onEndSignal(gpointer data) {
    Ending* e = static_cast<Ending*>(data);
    e->asked = true;
    if (e->box) gtk_dialog_response(GTK_DIALOG(e->box), GTK_RESPONSE_CLOSE);
    gtk_dialog_response(GTK_DIALOG(e->dialog), GTK_RESPONSE_CANCEL);
    return G_SOURCE_CONTINUE;
}

// The save failed: the path and the reason in a message box on top of the dialog.
void showSaveError(GtkWidget* dialog, const char* path, const char* reason, Ending* ending) {
    GtkWidget* box = gtk_message_dialog_new(GTK_WINDOW(dialog), GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR, GTK_BUTTONS_OK,
                                            "Cannot save file '%s'", path ? path : "");
    gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(box), "%s", reason);
    gtk_window_set_title(GTK_WINDOW(box), "Yukiwari");
    if (g_getenv("YUKIWARI_DIALOG_REPORT")) g_printerr("yukiwari-dialog: save-failed path=%s reason=%s\n", path, reason);
    ending->box = box;
    gtk_dialog_run(GTK_DIALOG(box));
    ending->box = nullptr;
    gtk_widget_destroy(box);
}
}  // namespace

extern "C" __attribute__((visibility("default"))) int YKconfigDialogRun(YKConfigDialogRequest* r) {
    if (!gtk_init_check(nullptr, nullptr)) return -1;

    char points[32];
    g_ascii_formatd(points, sizeof points, "%.1f", desktopPoints());
    std::string css = std::string("* { font-family: ") + kFontFamilies + "; font-size: " + points + "pt; }\n"
                      "button { padding: 0; min-height: 0; min-width: 0; }\n"
                      "checkbutton { padding: 0; min-height: 0; }\n";
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr);
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(provider),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);

    GtkWidget* dialog = gtk_dialog_new();
    gtk_window_set_title(GTK_WINDOW(dialog), "Yukiwari");
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
    gtk_window_set_resizable(GTK_WINDOW(dialog), FALSE);
    gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
    gtk_window_set_type_hint(GTK_WINDOW(dialog), GDK_WINDOW_TYPE_HINT_DIALOG);

    int bx = 6, by = 12;
    baseUnits(dialog, std::string("ＭＳ Ｐゴシック, MS PGothic, IPAPGothic, IPAGothic, sans-serif ") + points, &bx, &by);

    GtkWidget* area = gtk_dialog_get_content_area(GTK_DIALOG(dialog));
    gtk_container_set_border_width(GTK_CONTAINER(area), 0);
    GtkWidget* fixed = gtk_fixed_new();
    gtk_widget_set_size_request(fixed, kDialog.w * bx / 4, kDialog.h * by / 8);
    gtk_widget_set_halign(fixed, GTK_ALIGN_START);
    gtk_box_pack_start(GTK_BOX(area), fixed, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(area), gtk_separator_new(GTK_ORIENTATION_HORIZONTAL), FALSE, FALSE, 0);
    GtkWidget* combos[CHOICE_COUNT];
    GtkWidget* choiceLabels[CHOICE_COUNT];
    gtk_box_pack_start(GTK_BOX(area), choicesGrid(*r, combos, choiceLabels), TRUE, TRUE, 0);

    GtkWidget* ok = gtk_button_new_with_label("OK");
    GtkWidget* cancel = gtk_button_new_with_label("ｷｬﾝｾﾙ");
    GtkWidget* fullScreen = gtk_check_button_new_with_label("フルスクリーンにする");
    GtkWidget* enlarged = gtk_check_button_new_with_label("拡大表示をする");
    place(GTK_FIXED(fixed), ok, kOk, bx, by);
    place(GTK_FIXED(fixed), cancel, kCancel, bx, by);
    place(GTK_FIXED(fixed), fullScreen, kFullScreen, bx, by);
    place(GTK_FIXED(fixed), enlarged, kEnlarged, bx, by);
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(fullScreen), r->fullScreen == 1);
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(enlarged), r->enlarged == 1);

    // Tab order as the dialog lists its controls; OK is the default button and takes the focus.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    GList* chain = nullptr;
    for (GtkWidget* w : {ok, cancel, fullScreen, enlarged}) chain = g_list_append(chain, w);
    gtk_container_set_focus_chain(GTK_CONTAINER(fixed), chain);
    g_list_free(chain);
    G_GNUC_END_IGNORE_DEPRECATIONS
    g_signal_connect_swapped(ok, "clicked", G_CALLBACK(+[](GtkDialog* d) { gtk_dialog_response(d, GTK_RESPONSE_OK); }), dialog);
    g_signal_connect_swapped(cancel, "clicked", G_CALLBACK(+[](GtkDialog* d) { gtk_dialog_response(d, GTK_RESPONSE_CANCEL); }), dialog);
    gtk_widget_set_can_default(ok, TRUE);
    gtk_widget_show_all(dialog);
    gtk_widget_grab_default(ok);
    gtk_widget_grab_focus(ok);

    if (GdkWindow* parent = parentWindow(*r)) {
        gdk_window_set_transient_for(gtk_widget_get_window(dialog), parent);
        gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER_ON_PARENT);
    }

    guint signalSources[3] = {};
    int endSignals[3] = {SIGTERM, SIGHUP, SIGINT};
    Ending ending{dialog};
    for (int i = 0; i < 3; ++i) signalSources[i] = g_unix_signal_add(endSignals[i], onEndSignal, &ending);

    reportGlyphs({ok, cancel, fullScreen, enlarged}, choiceLabels, combos, fixed);
    int result = 0;
    // OK saves while the dialog is still up: a failed save is shown, and the user may choose again.
    while (gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_OK) {
        r->fullScreen = gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(fullScreen)) ? 1 : 0;
        r->enlarged = gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(enlarged)) ? 1 : 0;
        for (int32_t i = 0; i < CHOICE_COUNT; ++i) r->choices[i] = gtk_combo_box_get_active(GTK_COMBO_BOX(combos[i]));
        char reason[512] = "";
        if (!r->save || r->save(r, reason, sizeof reason)) {
            result = 1;
            break;
        }
        showSaveError(dialog, r->settingsPath, reason, &ending);
        if (ending.asked) break;
    }
    for (guint source : signalSources)
        if (source) g_source_remove(source);
    gtk_widget_destroy(dialog);
    while (gtk_events_pending()) gtk_main_iteration();
    g_object_unref(provider);
    return result;
}
