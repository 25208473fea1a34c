// The bars of a window: the page control's row of tabs, the status bar's
// panels and the two-range progress bar.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/gtk/gtk_control_widget.h"
#include "platform/gtk/gtk_events.h"
#include "platform/gtk/gtk_menus.h"
#include "platform/rt/utf.h"
#include "platform/window/page_control.h"
#include "platform/window/progress_bar.h"
#include "platform/window/status_bar.h"

namespace qm::platform::gtk {

namespace {

// The tabs and the frame of the pages; what stands on a page is placed
// over it by the form like any other control.
class TPagesWidget final : public TControlWidget {
public:
  explicit TPagesWidget(TPageControl& pages) : TControlWidget(pages) {
    GtkWidget* notebook = gtk_notebook_new();
    gtk_notebook_set_scrollable(GTK_NOTEBOOK(notebook), TRUE);
    g_signal_connect(notebook, "switch-page", G_CALLBACK(+[](GtkNotebook*, GtkWidget*, guint tab, gpointer data) {
                       // Rebuilding the tabs or setting the current one emits switch-page as well;
                       // this test keeps such turns from being taken for the user's clicks.
                       if (WritingWidgets()) return;
                       auto* self = static_cast<TPagesWidget*>(data);
                       auto* pages = ControlOf<TPageControl>(data);
                       // GTK counts only the tabs it has, the control counts its hidden pages too,
                       // so a tab number has to go through fPageOfTab before it means a page.
                       if (pages == nullptr || tab >= self->fPageOfTab.size()) return;
                       // A refused turn is put back by the next update.
                       pages->ClickTab(self->fPageOfTab[tab]);
                       NoteUserAction();
                     }),
                     this);
    SetWidget(notebook);
  }
  TKeyRoute KeyRoute() const override { return TKeyRoute::KeysToLayer; }

private:
  // Lists the visible pages first, then rebuilds the tabs if needed, and last selects the active
  // one. With pages 0, 1 and 2 and page 1 hidden, fPageOfTab becomes {0, 2}, so tab 1 stands for
  // page 2.
  void UpdateKind(TControl& control) override {
    auto& pages = static_cast<TPageControl&>(control);
    GtkNotebook* notebook = GTK_NOTEBOOK(Widget());
    std::vector<int> page_of_tab;
    std::vector<std::string> captions;
    for (int i = 0; i < pages.PageCount(); ++i) {
      if (!pages.Pages(i).TabVisible) continue;
      page_of_tab.push_back(i);
      captions.push_back(MnemonicCaption(pages.Pages(i).Caption));
    }
    // Only the captions decide on a rebuild. If another page with the same caption takes a tab's
    // place, the tab stays and just the map below changes.
    if (captions != fCaptions) {
      while (gtk_notebook_get_n_pages(notebook) > 0) gtk_notebook_remove_page(notebook, -1);
      for (const std::string& caption : captions) {
        GtkWidget* page = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
        // GtkNotebook refuses to switch to a page whose child is not visible, so even this empty
        // box must be shown.
        gtk_widget_show(page);
        gtk_notebook_append_page(notebook, page, gtk_label_new_with_mnemonic(caption.c_str()));
      }
      fCaptions = std::move(captions);
    }
    fPageOfTab = std::move(page_of_tab);
    // The current tab is set only when it differs. If the active page has no visible tab, nothing
    // matches and the notebook keeps the tab it has.
    for (size_t tab = 0; tab < fPageOfTab.size(); ++tab)
      if (fPageOfTab[tab] == pages.ActivePageIndex() && gtk_notebook_get_current_page(notebook) != int(tab))
        gtk_notebook_set_current_page(notebook, static_cast<int>(tab));
  }

  std::vector<int> fPageOfTab;
  std::vector<std::string> fCaptions;
};

// A lit panel (appearance style 1: the key-press mode in force) shows in
// the theme's selection colours, as the drawn bar shows it.
void ShowPanelLit(GtkWidget* label, bool lit) {
  // Built at the first call and shared by all panels from then on; it is kept for the life of the
  // program.
  static GtkCssProvider* const provider = [] {
    GtkCssProvider* css = gtk_css_provider_new();
    gtk_css_provider_load_from_data(css,
                                    "frame.qm-lit { background-color: @theme_selected_bg_color; }\n"
                                    "label.qm-lit { color: @theme_selected_fg_color; }\n",
                                    -1, nullptr);
    return css;
  }();
  // A provider added to a style context works for that widget alone, not for its children, so the
  // frame and the label each get the provider and the class.
  for (GtkWidget* widget : {gtk_widget_get_parent(label), label}) {
    GtkStyleContext* style = gtk_widget_get_style_context(widget);
    // A widget already in the wanted state is passed over, so repeated updates don't restyle it.
    if (static_cast<bool>(gtk_style_context_has_class(style, "qm-lit")) == lit) continue;
    gtk_style_context_add_provider(style, GTK_STYLE_PROVIDER(provider), GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    if (lit)
      gtk_style_context_add_class(style, "qm-lit");
    else
      gtk_style_context_remove_class(style, "qm-lit");
  }
}

// Each panel is an event box holding a frame holding a label. The event box is there to receive
// the clicks, since frames and labels have no window of their own. fLabels keeps just the
// innermost widget, so the code climbs one parent to reach the frame and two to reach the box.
class TStatusWidget final : public TControlWidget {
public:
  explicit TStatusWidget(TStatusBar& bar) : TControlWidget(bar) {
    SetWidget(gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0));
  }
  TKeyRoute KeyRoute() const override { return TKeyRoute::KeysToLayer; }

private:
  void UpdateKind(TControl& control) override {
    auto& bar = static_cast<TStatusBar&>(control);
    // The widgets are made anew only when the number of panels changes; texts, widths and
    // alignment are brought up to date in place.
    if (static_cast<int>(fLabels.size()) != bar.PanelCount()) Rebuild(bar.PanelCount());
    for (int i = 0; i < bar.PanelCount(); ++i) {
      const TStatusPanel& panel = bar.Panels(i);
      GtkLabel* label = GTK_LABEL(fLabels[i]);
      const std::string text = Utf16ToUtf8(panel.Text);
      if (text != gtk_label_get_text(label)) gtk_label_set_text(label, text.c_str());
      ShowPanelLit(fLabels[i], panel.AppearanceStyle == 1);
      gtk_label_set_xalign(label, panel.Alignment == TAlignment::taLeftJustify    ? 0.0f
                                  : panel.Alignment == TAlignment::taRightJustify ? 1.0f
                                                                                  : 0.5f);
      // The last panel takes what is left.
      if (i + 1 < bar.PanelCount()) gtk_widget_set_size_request(gtk_widget_get_parent(gtk_widget_get_parent(fLabels[i])), panel.Width, -1);
    }
  }

  void Rebuild(int count) {
    // Destroying the outer box takes its frame and label with it, so the pointers in fLabels are
    // dead until the list is cleared.
    for (GtkWidget* label : fLabels) gtk_widget_destroy(gtk_widget_get_parent(gtk_widget_get_parent(label)));
    fLabels.clear();
    for (int i = 0; i < count; ++i) {
      GtkWidget* box = gtk_event_box_new();
      GtkWidget* frame = gtk_frame_new(nullptr);
      GtkWidget* label = gtk_label_new(nullptr);
      gtk_label_set_ellipsize(GTK_LABEL(label), PANGO_ELLIPSIZE_END);
      gtk_container_add(GTK_CONTAINER(frame), label);
      gtk_container_add(GTK_CONTAINER(box), frame);
      // The handler captures nothing, so the box itself carries its panel number.
      g_object_set_data(G_OBJECT(box), "qm-panel", GINT_TO_POINTER(i));
      g_signal_connect(box, "button-press-event", G_CALLBACK(+[](GtkWidget* self, GdkEventButton* event, gpointer data) -> gboolean {
                         auto* bar = ControlOf<TStatusBar>(data);
                         if (bar == nullptr || event->button != GDK_BUTTON_PRIMARY) return FALSE;
                         const int panel = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(self), "qm-panel"));
                         int32_t x = 0;
                         // Adds up the widths of the panels before the clicked one, giving the
                         // panel's left edge by the control's own widths rather than the mouse
                         // position: with widths 100, 50 and 80, a click on panel 2 gives 150. The
                         // second bound holds if the bar has lost panels since the boxes were
                         // made.
                         for (int i = 0; i < panel && i < bar->PanelCount(); ++i) x += bar->Panels(i).Width;
                         // GDK sends the ordinary presses of a double click as well, so ClickAt
                         // has already run by the time DblClick is called.
                         if (event->type == GDK_2BUTTON_PRESS)
                           bar->DblClick();
                         else
                           bar->ClickAt(x);
                         NoteUserAction();
                         return TRUE;
                       }),
                       this);
      // Only the last box expands, taking the room the fixed widths leave.
      gtk_box_pack_start(GTK_BOX(Widget()), box, i + 1 == count, TRUE, 0);
      fLabels.push_back(label);
    }
    gtk_widget_show_all(Widget());
  }

  // Indexed by panel number. The widgets belong to their GTK containers; these are plain pointers,
  // valid until the next Rebuild.
  std::vector<GtkWidget*> fLabels;
};

class TProgressWidget final : public TControlWidget {
public:
  explicit TProgressWidget(TPCProgressBar& bar) : TControlWidget(bar) {
    GtkWidget* widget = gtk_progress_bar_new();
    gtk_progress_bar_set_show_text(GTK_PROGRESS_BAR(widget), TRUE);
    SetWidget(widget);
  }
  TKeyRoute KeyRoute() const override { return TKeyRoute::KeysToLayer; }

private:
  void UpdateKind(TControl& control) override {
    auto& bar = static_cast<TPCProgressBar&>(control);
    GtkProgressBar* widget = GTK_PROGRESS_BAR(Widget());
    // Setting a fraction lays the bar out again even when it is the same:
    // done at every update, the loop would never rest while a bar shows.
    const double fraction = std::clamp(bar.Percent() / 100.0, 0.0, 1.0);
    // The clamp keeps the fraction within what GTK accepts: 250 percent shows as 1.0 and -5 as
    // 0.0.
    if (fraction != gtk_progress_bar_get_fraction(widget)) gtk_progress_bar_set_fraction(widget, fraction);
    const std::string text = Utf16ToUtf8(bar.ShownText());
    // The text is null until one has been set, so it is tested before the comparison with a
    // std::string, which must not be given null.
    const gchar* shown = gtk_progress_bar_get_text(widget);
    if (shown == nullptr || text != shown) gtk_progress_bar_set_text(widget, text.c_str());
  }
};

}  // namespace

// Tries the three bar kinds in turn by the control's dynamic type and hands the new widget to the
// caller to own; nullptr means the control is none of them.
std::unique_ptr<TControlWidget> MakeBarWidget(TControl& control) {
  if (auto* pages = dynamic_cast<TPageControl*>(&control)) return std::make_unique<TPagesWidget>(*pages);
  if (auto* bar = dynamic_cast<TStatusBar*>(&control)) return std::make_unique<TStatusWidget>(*bar);
  if (auto* progress = dynamic_cast<TPCProgressBar*>(&control)) return std::make_unique<TProgressWidget>(*progress);
  return nullptr;
}

}  // namespace qm::platform::gtk
