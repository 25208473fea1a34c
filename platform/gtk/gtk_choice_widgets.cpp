// The controls the user clicks and chooses with: buttons, labels, check
// boxes, radio buttons and groups, list boxes and check-list boxes with the
// plain look, and panels.
#include <string>
#include <vector>

#include "platform/gtk/gtk_control_widget.h"
#include "platform/gtk/gtk_events.h"
#include "platform/gtk/gtk_menus.h"
#include "platform/gtk/gtk_pictures.h"
#include "platform/rt/utf.h"
#include "platform/ui/metafile.h"
#include "platform/window/button.h"
#include "platform/window/check_box.h"
#include "platform/window/label.h"
#include "platform/window/list_box.h"
#include "platform/window/menus.h"
#include "platform/window/panel.h"
#include "platform/window/radio_group.h"
#include "platform/window/system_colours.h"

namespace qm::platform::gtk {

namespace {

void SetMnemonicLabel(GtkWidget* widget, const std::u16string& caption) {
  const std::string wanted = MnemonicCaption(caption);
  const gchar* shown = gtk_button_get_label(GTK_BUTTON(widget));
  if (shown == nullptr || wanted != shown) gtk_button_set_label(GTK_BUTTON(widget), wanted.c_str());
}

void SetToggle(GtkWidget* widget, bool active, bool inconsistent = false) {
  gtk_toggle_button_set_inconsistent(GTK_TOGGLE_BUTTON(widget), inconsistent);
  if (static_cast<bool>(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(widget))) != active)
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(widget), active);
}

// Clicks the control, when the click is the user's.
void ClickFromUser(gpointer data) {
  if (WritingWidgets()) return;
  if (TControl* control = static_cast<TControlWidget*>(data)->Control()) {
    control->Click();
    NoteUserAction();
  }
}

class TButtonWidget final : public TControlWidget {
public:
  explicit TButtonWidget(TButton& button) : TControlWidget(button) {
    GtkWidget* widget = gtk_button_new_with_mnemonic("");
    g_signal_connect_swapped(widget, "clicked", G_CALLBACK(ClickFromUser), this);
    SetWidget(widget);
  }
  TKeyRoute KeyRoute() const override { return TKeyRoute::KeysToLayer; }

private:
  void UpdateKind(TControl& control) override {
    auto& button = static_cast<TButton&>(control);
    const GtkReliefStyle relief = button.Flat ? GTK_RELIEF_NONE : GTK_RELIEF_NORMAL;
    if (gtk_button_get_relief(GTK_BUTTON(Widget())) != relief) gtk_button_set_relief(GTK_BUTTON(Widget()), relief);
    const TMetafile* glyph = button.Glyph();
    if (glyph != fGlyph) ShowGlyph(glyph);
    // A picture stands in place of the caption; the hint says what the
    // button does.
    SetMnemonicLabel(Widget(), glyph == nullptr ? control.Caption : std::u16string());
  }

  void ShowGlyph(const TMetafile* glyph) {
    fGlyph = glyph;
    GdkPixbuf* pixbuf = glyph == nullptr ? nullptr : PixbufOfPicture(*glyph, TPictureGround::Clear);
    gtk_button_set_image(GTK_BUTTON(Widget()), pixbuf == nullptr ? nullptr : gtk_image_new_from_pixbuf(pixbuf));
    gtk_button_set_always_show_image(GTK_BUTTON(Widget()), pixbuf != nullptr);
    if (pixbuf != nullptr) g_object_unref(pixbuf);
  }

  // The picture shown, as the button gave it.
  const TMetafile* fGlyph = nullptr;
};

class TLabelWidget final : public TControlWidget {
public:
  explicit TLabelWidget(TLabel& label) : TControlWidget(label) {
    GtkWidget* widget = gtk_label_new(nullptr);
    gtk_label_set_xalign(GTK_LABEL(widget), 0);
    gtk_label_set_yalign(GTK_LABEL(widget), 0);
    gtk_label_set_line_wrap(GTK_LABEL(widget), TRUE);
    SetWidget(widget);
  }
  TKeyRoute KeyRoute() const override { return TKeyRoute::KeysToLayer; }

private:
  void UpdateKind(TControl& control) override {
    const std::string wanted = MnemonicCaption(control.Caption);
    if (wanted != gtk_label_get_label(GTK_LABEL(Widget())))
      gtk_label_set_text_with_mnemonic(GTK_LABEL(Widget()), wanted.c_str());
  }
};

class TCheckWidget final : public TControlWidget {
public:
  explicit TCheckWidget(TCheckBox& box) : TControlWidget(box) {
    GtkWidget* widget = gtk_check_button_new_with_mnemonic("");
    g_signal_connect_swapped(widget, "toggled", G_CALLBACK(ClickFromUser), this);
    SetWidget(widget);
  }
  TKeyRoute KeyRoute() const override { return TKeyRoute::KeysToLayer; }

private:
  void UpdateKind(TControl& control) override {
    auto& box = static_cast<TCheckBox&>(control);
    SetMnemonicLabel(Widget(), control.Caption);
    SetToggle(Widget(), box.Checked(), box.State() == TCheckBoxState::cbGrayed);
  }
};

// Radio buttons are grouped by the layer (the buttons of one parent): each
// stands in a GTK group of its own with a partner never shown, which is
// what is active while the layer's button is not checked.
class TRadioWidget final : public TControlWidget {
public:
  explicit TRadioWidget(TRadioButton& button) : TControlWidget(button) {
    GtkWidget* widget = gtk_radio_button_new_with_mnemonic(nullptr, "");
    fUnchecked = gtk_radio_button_new_from_widget(GTK_RADIO_BUTTON(widget));
    g_object_ref_sink(fUnchecked);
    g_signal_connect(widget, "toggled", G_CALLBACK(+[](GtkToggleButton* self, gpointer data) {
                       if (WritingWidgets() || !gtk_toggle_button_get_active(self)) return;
                       // A click only ever checks.
                       if (auto* radio = ControlOf<TRadioButton>(data); radio != nullptr && !radio->Checked()) {
                         radio->Click();
                         NoteUserAction();
                       }
                     }),
                     this);
    SetWidget(widget);
  }
  ~TRadioWidget() override {
    gtk_widget_destroy(fUnchecked);
    g_object_unref(fUnchecked);
  }
  TKeyRoute KeyRoute() const override { return TKeyRoute::KeysToLayer; }

private:
  void UpdateKind(TControl& control) override {
    SetMnemonicLabel(Widget(), control.Caption);
    SetToggle(static_cast<TRadioButton&>(control).Checked() ? Widget() : fUnchecked, true);
  }

  GtkWidget* fUnchecked = nullptr;
};

class TRadioGroupWidget final : public TControlWidget {
public:
  explicit TRadioGroupWidget(TRadioGroup& group) : TControlWidget(group) {
    GtkWidget* frame = gtk_frame_new(nullptr);
    fGrid = gtk_grid_new();
    gtk_container_add(GTK_CONTAINER(frame), fGrid);
    SetWidget(frame);
  }
  TKeyRoute KeyRoute() const override { return TKeyRoute::KeysToLayer; }

private:
  void UpdateKind(TControl& control) override {
    auto& group = static_cast<TRadioGroup&>(control);
    // Setting a frame's label makes a new label widget, laid out again at
    // once: done at every update, the loop would never rest.
    const std::string caption = Utf16ToUtf8(StripHotkey(control.Caption));
    const gchar* shown = gtk_frame_get_label(GTK_FRAME(Widget()));
    if (caption != (shown == nullptr ? "" : shown))
      gtk_frame_set_label(GTK_FRAME(Widget()), caption.empty() ? nullptr : caption.c_str());
    std::vector<std::u16string> items;
    for (int i = 0; i < group.Items.Count(); ++i) items.push_back(group.Items[i]);
    if (items != fItems || group.Columns != fColumns) Rebuild(items, std::max(1, group.Columns));
    for (size_t i = 0; i < fButtons.size(); ++i)
      SetToggle(fButtons[i], static_cast<int>(i) == group.ItemIndex());
  }

  void Rebuild(const std::vector<std::u16string>& items, int columns) {
    for (GtkWidget* button : fButtons) gtk_widget_destroy(button);
    fButtons.clear();
    GSList* group = nullptr;
    const int rows = (static_cast<int>(items.size()) + columns - 1) / columns;
    for (size_t i = 0; i < items.size(); ++i) {
      GtkWidget* button = gtk_radio_button_new_with_mnemonic(group, MnemonicCaption(items[i]).c_str());
      group = gtk_radio_button_get_group(GTK_RADIO_BUTTON(button));
      g_object_set_data(G_OBJECT(button), "qm-index", GINT_TO_POINTER(i));
      g_signal_connect(button, "toggled", G_CALLBACK(+[](GtkToggleButton* self, gpointer data) {
                         if (WritingWidgets() || !gtk_toggle_button_get_active(self)) return;
                         auto* chosen = ControlOf<TRadioGroup>(data);
                         const int index = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(self), "qm-index"));
                         if (chosen == nullptr || chosen->ItemIndex() == index) return;
                         chosen->SetItemIndex(index);
                         chosen->Click();
                         NoteUserAction();
                       }),
                       this);
      gtk_grid_attach(GTK_GRID(fGrid), button, static_cast<int>(i) / rows, static_cast<int>(i) % rows, 1, 1);
      fButtons.push_back(button);
    }
    gtk_widget_show_all(fGrid);
    fItems = items;
    fColumns = columns;
  }

  GtkWidget* fGrid = nullptr;
  std::vector<GtkWidget*> fButtons;
  std::vector<std::u16string> fItems;
  int fColumns = 0;
};

// A plain list box, or a check-list box (a toggle column first).
class TListWidget final : public TControlWidget {
public:
  explicit TListWidget(TListBox& list) : TControlWidget(list), fChecks(dynamic_cast<TCheckListBox*>(&list) != nullptr) {
    GtkWidget* scrolled = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scrolled), GTK_SHADOW_IN);
    fStore = gtk_list_store_new(2, G_TYPE_BOOLEAN, G_TYPE_STRING);
    fView = gtk_tree_view_new_with_model(GTK_TREE_MODEL(fStore));
    g_object_unref(fStore);
    gtk_tree_view_set_headers_visible(GTK_TREE_VIEW(fView), FALSE);
    if (fChecks) {
      GtkCellRenderer* toggle = gtk_cell_renderer_toggle_new();
      g_signal_connect(toggle, "toggled", G_CALLBACK(+[](GtkCellRendererToggle*, gchar* path, gpointer data) {
                         auto* list = ControlOf<TCheckListBox>(data);
                         const int index = std::atoi(path);
                         if (list == nullptr || index >= list->Items.Count() || list->Header(index)) return;
                         list->ClickCheck(index);
                         NoteUserAction();
                       }),
                       this);
      gtk_tree_view_insert_column_with_attributes(GTK_TREE_VIEW(fView), -1, "", toggle, "active", 0, nullptr);
    }
    gtk_tree_view_insert_column_with_attributes(GTK_TREE_VIEW(fView), -1, "", gtk_cell_renderer_text_new(), "text", 1,
                                                nullptr);
    // A double click on a row, or Enter on it, is the list's double click.
    g_signal_connect(fView, "row-activated", G_CALLBACK(+[](GtkTreeView*, GtkTreePath*, GtkTreeViewColumn*, gpointer data) {
                       if (WritingWidgets()) return;
                       if (auto* list = ControlOf<TListBox>(data)) list->DblClick();
                       NoteUserAction();
                     }),
                     this);
    g_signal_connect(gtk_tree_view_get_selection(GTK_TREE_VIEW(fView)), "changed",
                     G_CALLBACK(+[](GtkTreeSelection* selection, gpointer data) {
                       if (WritingWidgets()) return;
                       if (auto* list = ControlOf<TListBox>(data)) TakeSelection(*list, selection);
                     }),
                     this);
    gtk_container_add(GTK_CONTAINER(scrolled), fView);
    g_signal_connect(fView, "size-allocate", G_CALLBACK(+[](GtkWidget*, GdkRectangle*, gpointer data) {
                       static_cast<TListWidget*>(data)->ShowWholeRows();
                     }),
                     this);
    g_signal_connect(gtk_scrollable_get_vadjustment(GTK_SCROLLABLE(fView)), "value-changed",
                     G_CALLBACK(+[](GtkAdjustment*, gpointer data) { static_cast<TListWidget*>(data)->TakeTopIndex(); }),
                     this);
    SetWidget(scrolled);
  }
  ~TListWidget() override {
    // The view goes after this, with its holder, and may still signal
    // (its model let go moves the scroll bar): nothing reaches this.
    g_signal_handlers_disconnect_by_data(gtk_scrollable_get_vadjustment(GTK_SCROLLABLE(fView)), this);
    g_signal_handlers_disconnect_by_data(gtk_tree_view_get_selection(GTK_TREE_VIEW(fView)), this);
    g_signal_handlers_disconnect_by_data(fView, this);
  }
  GtkWidget* FocusWidget() const override { return fView; }

private:
  // The row at the top of the view; -1 with none.
  int RowAtTheTop() const {
    GtkTreePath* path = nullptr;
    if (!gtk_tree_view_get_path_at_pos(GTK_TREE_VIEW(fView), 0, 0, &path, nullptr, nullptr, nullptr)) return -1;
    const int row = gtk_tree_path_get_indices(path)[0];
    gtk_tree_path_free(path);
    return row;
  }

  // The user's scrolling (or GTK's stopping the program's at the end of
  // the items) moves the list's top item.
  void TakeTopIndex() {
    if (WritingWidgets()) return;
    auto* list = dynamic_cast<TListBox*>(Control());
    const int row = RowAtTheTop();
    if (list == nullptr || row < 0 || !list->SetTopIndex(row)) return;
    fShownTopIndex = row;
  }

  // Rows are as tall as the desktop's font makes them, not as the form
  // was designed for: the list is made lower by what would show of a row
  // cut at its bottom, so that it shows whole rows. A list lower than one
  // row keeps its height.
  void ShowWholeRows() {
    GtkTreePath* first = nullptr;
    if (!gtk_tree_view_get_visible_range(GTK_TREE_VIEW(fView), &first, nullptr)) return;
    GdkRectangle row{};
    gtk_tree_view_get_background_area(GTK_TREE_VIEW(fView), first, nullptr, &row);
    gtk_tree_path_free(first);
    const int shown = gtk_widget_get_allocated_height(fView);
    if (row.height <= 0 || shown < row.height) return;
    if (shown % row.height != 0) {
      int width = 0, height = 0;
      gtk_widget_get_size_request(Widget(), &width, &height);
      gtk_widget_set_size_request(Widget(), width, height - shown % row.height);
      // What was scrolled to moved with the list's bottom: scrolled to again
      // once the list is laid out at its new height.
      fScrollAgain = true;
    } else if (fScrollAgain) {
      fScrollAgain = false;
      ScrollToTheTop(fAskedTopIndex);
    }
  }

  void ScrollToTheTop(int row) {
    if (row >= gtk_tree_model_iter_n_children(GTK_TREE_MODEL(fStore), nullptr)) return;
    GtkTreePath* path = gtk_tree_path_new_from_indices(row, -1);
    gtk_tree_view_scroll_to_cell(GTK_TREE_VIEW(fView), path, nullptr, TRUE, 0, 0);
    gtk_tree_path_free(path);
  }

  static void TakeSelection(TListBox& list, GtkTreeSelection* selection) {
    if (!list.MultiSelect()) {
      GtkTreeIter iter;
      GtkTreeModel* model = nullptr;
      if (!gtk_tree_selection_get_selected(selection, &model, &iter)) return;
      GtkTreePath* path = gtk_tree_model_get_path(model, &iter);
      const int index = gtk_tree_path_get_indices(path)[0];
      gtk_tree_path_free(path);
      if (index != list.ItemIndex()) list.ClickItem(index);
    } else {
      for (int i = 0; i < list.Items.Count(); ++i) {
        GtkTreePath* path = gtk_tree_path_new_from_indices(i, -1);
        list.SetSelected(i, gtk_tree_selection_path_is_selected(selection, path));
        gtk_tree_path_free(path);
      }
      list.Click();
    }
    NoteUserAction();
  }

  void UpdateKind(TControl& control) override {
    auto& list = static_cast<TListBox&>(control);
    auto* checks = dynamic_cast<TCheckListBox*>(&list);
    std::vector<std::u16string> items;
    std::vector<bool> checked;
    for (int i = 0; i < list.Items.Count(); ++i) {
      items.push_back(list.Items[i]);
      checked.push_back(checks != nullptr && checks->Checked(i));
    }
    if (items != fItems || checked != fChecked) {
      gtk_list_store_clear(fStore);
      for (size_t i = 0; i < items.size(); ++i)
        gtk_list_store_insert_with_values(fStore, nullptr, -1, 0, static_cast<gboolean>(checked[i]), 1,
                                          Utf16ToUtf8(items[i]).c_str(), -1);
      fItems = std::move(items);
      fChecked = std::move(checked);
    }
    GtkTreeSelection* selection = gtk_tree_view_get_selection(GTK_TREE_VIEW(fView));
    gtk_tree_selection_set_mode(selection, list.MultiSelect() ? GTK_SELECTION_MULTIPLE : GTK_SELECTION_SINGLE);
    for (int i = 0; i < list.Items.Count(); ++i) {
      GtkTreePath* path = gtk_tree_path_new_from_indices(i, -1);
      const bool selected = list.MultiSelect() ? list.Selected(i) : i == list.ItemIndex();
      if (selected != static_cast<bool>(gtk_tree_selection_path_is_selected(selection, path))) {
        if (selected)
          gtk_tree_selection_select_path(selection, path);
        else
          gtk_tree_selection_unselect_path(selection, path);
      }
      gtk_tree_path_free(path);
    }
    // The program scrolled the list: GTK puts that row at the top as far as
    // the rows below it fill the view, now or once the view is laid out.
    if (list.TopIndex() != fShownTopIndex) {
      fShownTopIndex = fAskedTopIndex = list.TopIndex();
      ScrollToTheTop(fAskedTopIndex);
    }
  }

  bool fChecks;
  // The list's top item as last shown, and as the program last asked (GTK
  // shows rows near the end lower down).
  int fShownTopIndex = 0;
  int fAskedTopIndex = 0;
  bool fScrollAgain = false;
  GtkListStore* fStore = nullptr;
  GtkWidget* fView = nullptr;
  std::vector<std::u16string> fItems;
  std::vector<bool> fChecked;
};

// A panel covers what lies under it with its colour, as the layer paints
// it, and shows its caption centred in its font; a panel that holds
// controls is a group, its caption the frame's title at the top left.
class TPanelWidget final : public TControlWidget {
public:
  explicit TPanelWidget(TPanel& panel) : TControlWidget(panel) {
    GtkWidget* box = gtk_event_box_new();
    // A group's window of its own hid its frame and title from the screen:
    // a group draws only its frame, on the form's own window.
    if (panel.ControlCount() > 0) gtk_event_box_set_visible_window(GTK_EVENT_BOX(box), FALSE);
    fFrame = gtk_frame_new(nullptr);
    fLabel = gtk_label_new(nullptr);
    gtk_container_add(GTK_CONTAINER(fFrame), fLabel);
    gtk_container_add(GTK_CONTAINER(box), fFrame);
    g_signal_connect(box, "draw", G_CALLBACK(+[](GtkWidget*, cairo_t* cr, gpointer data) -> gboolean {
                       TControl* panel = static_cast<TControlWidget*>(data)->Control();
                       // A group's frame stands on the form as it is.
                       if (panel != nullptr && panel->ControlCount() == 0) {
                         const TColor rgb = ColorToRGB(panel->Color);
                         cairo_set_source_rgb(cr, (rgb & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                                              ((rgb >> 16) & 0xFF) / 255.0);
                         cairo_paint(cr);
                       }
                       return FALSE;
                     }),
                     this);
    SetWidget(box);
  }
  TKeyRoute KeyRoute() const override { return TKeyRoute::KeysToLayer; }

private:
  void UpdateKind(TControl& control) override {
    const std::string caption = Utf16ToUtf8(StripHotkey(control.Caption));
    const bool group = control.ControlCount() > 0;
    const std::string centred = group ? std::string() : caption;
    if (centred != gtk_label_get_text(GTK_LABEL(fLabel))) gtk_label_set_text(GTK_LABEL(fLabel), centred.c_str());
    // Setting a frame's title makes a new label widget: only when it changed.
    const std::string title = group ? caption : std::string();
    const gchar* shown_title = gtk_frame_get_label(GTK_FRAME(fFrame));
    if (title != (shown_title == nullptr ? "" : shown_title))
      gtk_frame_set_label(GTK_FRAME(fFrame), title.empty() ? nullptr : title.c_str());
    if (control.Font.Size == fFontSize && control.Font.Style == fFontStyle) return;
    fFontSize = control.Font.Size;
    fFontStyle = control.Font.Style;
    PangoAttrList* attributes = pango_attr_list_new();
    pango_attr_list_insert(attributes, pango_attr_size_new(fFontSize * PANGO_SCALE));
    if (HasStyle(fFontStyle, TFontStyle::fsBold)) pango_attr_list_insert(attributes, pango_attr_weight_new(PANGO_WEIGHT_BOLD));
    if (HasStyle(fFontStyle, TFontStyle::fsItalic)) pango_attr_list_insert(attributes, pango_attr_style_new(PANGO_STYLE_ITALIC));
    gtk_label_set_attributes(GTK_LABEL(fLabel), attributes);
    pango_attr_list_unref(attributes);
  }

  GtkWidget* fFrame = nullptr;
  GtkWidget* fLabel = nullptr;
  int32_t fFontSize = 0;
  TFontStyle fFontStyle = TFontStyle::None;
};

}  // namespace

std::unique_ptr<TControlWidget> MakeChoiceWidget(TControl& control) {
  if (auto* button = dynamic_cast<TButton*>(&control)) return std::make_unique<TButtonWidget>(*button);
  if (auto* label = dynamic_cast<TLabel*>(&control)) return std::make_unique<TLabelWidget>(*label);
  if (auto* box = dynamic_cast<TCheckBox*>(&control)) return std::make_unique<TCheckWidget>(*box);
  if (auto* radio = dynamic_cast<TRadioButton*>(&control)) return std::make_unique<TRadioWidget>(*radio);
  if (auto* group = dynamic_cast<TRadioGroup*>(&control)) return std::make_unique<TRadioGroupWidget>(*group);
  // Owner-drawn lists are drawn by the program.
  if (auto* list = dynamic_cast<TListBox*>(&control); list != nullptr && list->Style == TListBoxStyle::lbStandard)
    return std::make_unique<TListWidget>(*list);
  if (auto* panel = dynamic_cast<TPanel*>(&control)) return std::make_unique<TPanelWidget>(*panel);
  return nullptr;
}

}  // namespace qm::platform::gtk
