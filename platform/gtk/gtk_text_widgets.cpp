// The controls that hold text the user types: edits, memos, spin edits,
// combo boxes, file and folder name edits, and the rich edit (read-only
// text in runs of their own looks).
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gtk/gtk_control_widget.h"
#include "platform/gtk/gtk_events.h"
#include "platform/gtk/gtk_rich_text_fill.h"
#include "platform/rt/utf.h"
#include "platform/window/combo_box.h"
#include "platform/window/file_name_edits.h"
#include "platform/window/memo.h"
#include "platform/window/rich_edit.h"
#include "platform/window/spin_edit.h"
#include "platform/window/system_colours.h"

namespace qm::platform::gtk {

namespace {

// What the user typed, as the control's text: the user's change marks the
// edit modified.
void TakeTypedText(TCustomEdit& edit, const std::string& text) {
  const std::u16string typed = Utf8ToUtf16(text);
  if (typed == edit.Text()) return;
  edit.SetText(typed);
  edit.Modified = true;
  NoteUserAction();
}

void SetEntryText(GtkEntry* entry, const std::u16string& text) {
  const std::string wanted = Utf16ToUtf8(text);
  if (wanted != gtk_entry_get_text(entry)) gtk_entry_set_text(entry, wanted.c_str());
}

std::string BufferText(GtkTextBuffer* buffer) {
  GtkTextIter start, end;
  gtk_text_buffer_get_bounds(buffer, &start, &end);
  gchar* text = gtk_text_buffer_get_text(buffer, &start, &end, FALSE);
  std::string result = text;
  g_free(text);
  return result;
}

// A text view in a scrolled window.
GtkWidget* ScrolledTextView(GtkWidget*& view) {
  GtkWidget* scrolled = gtk_scrolled_window_new(nullptr, nullptr);
  gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scrolled), GTK_SHADOW_IN);
  view = gtk_text_view_new();
  gtk_container_add(GTK_CONTAINER(scrolled), view);
  return scrolled;
}

class TEntryWidget final : public TControlWidget {
public:
  explicit TEntryWidget(TCustomEdit& edit) : TControlWidget(edit) {
    GtkWidget* entry = gtk_entry_new();
    g_signal_connect(entry, "changed", G_CALLBACK(+[](GtkEditable* self, gpointer data) {
                       if (WritingWidgets()) return;
                       if (auto* edit = ControlOf<TCustomEdit>(data)) TakeTypedText(*edit, gtk_entry_get_text(GTK_ENTRY(self)));
                     }),
                     this);
    SetWidget(entry);
  }

private:
  void UpdateKind(TControl& control) override {
    auto& edit = static_cast<TCustomEdit&>(control);
    GtkEntry* entry = GTK_ENTRY(Widget());
    SetEntryText(entry, edit.Text());
    gtk_editable_set_editable(GTK_EDITABLE(entry), !edit.ReadOnly);
    if (gtk_entry_get_max_length(entry) != edit.MaxLength) gtk_entry_set_max_length(entry, edit.MaxLength);
  }
};

class TMemoWidget final : public TControlWidget {
public:
  explicit TMemoWidget(TMemo& memo) : TControlWidget(memo) {
    GtkWidget* scrolled = ScrolledTextView(fView);
    g_signal_connect(gtk_text_view_get_buffer(GTK_TEXT_VIEW(fView)), "changed",
                     G_CALLBACK(+[](GtkTextBuffer* buffer, gpointer data) {
                       if (WritingWidgets()) return;
                       if (auto* memo = ControlOf<TMemo>(data)) TakeTypedText(*memo, BufferText(buffer));
                     }),
                     this);
    SetWidget(scrolled);
  }
  GtkWidget* FocusWidget() const override { return fView; }
  TKeyRoute KeyRoute() const override { return TKeyRoute::WidgetWithEnter; }

private:
  void UpdateKind(TControl& control) override {
    auto& memo = static_cast<TMemo&>(control);
    GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(fView));
    const std::string wanted = Utf16ToUtf8(memo.Text());
    if (wanted != BufferText(buffer)) gtk_text_buffer_set_text(buffer, wanted.c_str(), -1);
    gtk_text_view_set_editable(GTK_TEXT_VIEW(fView), !memo.ReadOnly);
    // Set only when they change: each setting lays the text out again.
    const GtkWrapMode wrap = memo.WordWrap ? GTK_WRAP_WORD_CHAR : GTK_WRAP_NONE;
    if (gtk_text_view_get_wrap_mode(GTK_TEXT_VIEW(fView)) != wrap) gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(fView), wrap);
    const GtkJustification justification = memo.Alignment == TAlignment::taRightJustify ? GTK_JUSTIFY_RIGHT
                                           : memo.Alignment == TAlignment::taCenter     ? GTK_JUSTIFY_CENTER
                                                                                        : GTK_JUSTIFY_LEFT;
    if (gtk_text_view_get_justification(GTK_TEXT_VIEW(fView)) != justification)
      gtk_text_view_set_justification(GTK_TEXT_VIEW(fView), justification);
  }

  GtkWidget* fView = nullptr;
};

class TSpinWidget final : public TControlWidget {
public:
  explicit TSpinWidget(TSpinEdit& spin) : TControlWidget(spin) {
    GtkWidget* button = gtk_spin_button_new_with_range(INT32_MIN, INT32_MAX, 1);
    g_signal_connect(button, "value-changed", G_CALLBACK(+[](GtkSpinButton* self, gpointer data) {
                       if (WritingWidgets()) return;
                       auto* spin = ControlOf<TSpinEdit>(data);
                       const int value = gtk_spin_button_get_value_as_int(self);
                       if (spin == nullptr || spin->Value() == value) return;
                       spin->SetValue(value);
                       spin->Modified = true;
                       NoteUserAction();
                     }),
                     this);
    SetWidget(button);
  }

private:
  void UpdateKind(TControl& control) override {
    auto& spin = static_cast<TSpinEdit&>(control);
    GtkSpinButton* button = GTK_SPIN_BUTTON(Widget());
    const bool bounded = spin.MinValue() != spin.MaxValue();
    const double low = bounded ? spin.MinValue() : INT32_MIN, high = bounded ? spin.MaxValue() : INT32_MAX;
    // Set only when they change: each setting lays the button out again,
    // and the update that follows set it again, without end.
    double shown_low = 0, shown_high = 0, shown_step = 0, shown_page = 0;
    gtk_spin_button_get_range(button, &shown_low, &shown_high);
    if (shown_low != low || shown_high != high) gtk_spin_button_set_range(button, low, high);
    gtk_spin_button_get_increments(button, &shown_step, &shown_page);
    if (shown_step != spin.Increment || shown_page != spin.Increment * 10.0)
      gtk_spin_button_set_increments(button, spin.Increment, spin.Increment * 10.0);
    if (gtk_spin_button_get_value_as_int(button) != spin.Value()) gtk_spin_button_set_value(button, spin.Value());
  }
};

class TComboWidget final : public TControlWidget {
public:
  explicit TComboWidget(TComboBox& combo) : TControlWidget(combo) {
    const bool typed = combo.Style == TComboBoxStyle::csDropDown;
    GtkWidget* box = typed ? gtk_combo_box_text_new_with_entry() : gtk_combo_box_text_new();
    g_signal_connect(box, "changed", G_CALLBACK(+[](GtkComboBox* self, gpointer data) {
                       if (WritingWidgets()) return;
                       auto* combo = ControlOf<TComboBox>(data);
                       if (combo == nullptr) return;
                       const int chosen = gtk_combo_box_get_active(self);
                       if (chosen >= 0 && chosen != combo->ItemIndex()) {
                         combo->ChooseItem(chosen);
                         NoteUserAction();
                       } else if (chosen < 0 && gtk_combo_box_get_has_entry(self)) {
                         TakeTypedText(*combo, gtk_entry_get_text(GTK_ENTRY(gtk_bin_get_child(GTK_BIN(self)))));
                       }
                     }),
                     this);
    SetWidget(box);
  }
  GtkWidget* FocusWidget() const override {
    return gtk_combo_box_get_has_entry(GTK_COMBO_BOX(Widget())) ? gtk_bin_get_child(GTK_BIN(Widget())) : Widget();
  }

private:
  void UpdateKind(TControl& control) override {
    auto& combo = static_cast<TComboBox&>(control);
    GtkComboBoxText* box = GTK_COMBO_BOX_TEXT(Widget());
    std::string items;
    for (int i = 0; i < combo.Items.Count(); ++i) items += Utf16ToUtf8(combo.Items[i]) + '\n';
    if (items != fItems) {
      gtk_combo_box_text_remove_all(box);
      for (int i = 0; i < combo.Items.Count(); ++i) gtk_combo_box_text_append_text(box, Utf16ToUtf8(combo.Items[i]).c_str());
      fItems = std::move(items);
    }
    if (gtk_combo_box_get_active(GTK_COMBO_BOX(box)) != combo.ItemIndex())
      gtk_combo_box_set_active(GTK_COMBO_BOX(box), combo.ItemIndex());
    if (gtk_combo_box_get_has_entry(GTK_COMBO_BOX(box)))
      SetEntryText(GTK_ENTRY(gtk_bin_get_child(GTK_BIN(box))), combo.Text());
  }

  std::string fItems;
};

// A file-name edit: the entry and the button that opens its dialog; a
// folder-name edit: the entry alone.
class TNameEditWidget final : public TControlWidget {
public:
  TNameEditWidget(TCustomEdit& edit, bool with_button) : TControlWidget(edit) {
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 2);
    fEntry = gtk_entry_new();
    gtk_box_pack_start(GTK_BOX(box), fEntry, TRUE, TRUE, 0);
    g_signal_connect(fEntry, "changed", G_CALLBACK(+[](GtkEditable* self, gpointer data) {
                       if (WritingWidgets()) return;
                       if (auto* edit = ControlOf<TCustomEdit>(data)) TakeTypedText(*edit, gtk_entry_get_text(GTK_ENTRY(self)));
                     }),
                     this);
    if (with_button) {
      GtkWidget* button = gtk_button_new_with_label("\u2026");
      gtk_box_pack_start(GTK_BOX(box), button, FALSE, FALSE, 0);
      g_signal_connect(button, "clicked", G_CALLBACK(+[](GtkButton*, gpointer data) {
                         if (auto* edit = ControlOf<TFileNameEdit>(data)) edit->RunDialog();
                         NoteUserAction();
                       }),
                       this);
    }
    SetWidget(box);
  }
  GtkWidget* FocusWidget() const override { return fEntry; }

private:
  void UpdateKind(TControl& control) override { SetEntryText(GTK_ENTRY(fEntry), control.Text()); }

  GtkWidget* fEntry = nullptr;
};

// Pieces of a long text written into its buffer between two answers of
// the program's loop (TRichTextFill::Step): some milliseconds' work.
constexpr std::size_t kPiecesFilledPerStep = 2048;

class TRichWidget final : public TControlWidget {
public:
  explicit TRichWidget(TRichEdit& rich) : TControlWidget(rich) {
    GtkWidget* scrolled = ScrolledTextView(fView);
    gtk_text_view_set_editable(GTK_TEXT_VIEW(fView), FALSE);
    gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(fView), GTK_WRAP_WORD_CHAR);
    // A view given its size takes a new text waiting for it.
    g_signal_connect_after(fView, "size-allocate", G_CALLBACK(+[](GtkWidget*, GdkRectangle* allocation, gpointer data) {
                             static_cast<TRichWidget*>(data)->ShowWaitingText(allocation->width);
                           }),
                           this);
    // Sized anew, or its lines placed, the view places the selection again.
    for (GtkAdjustment* position :
         {gtk_scrollable_get_vadjustment(GTK_SCROLLABLE(fView)), gtk_scrollable_get_hadjustment(GTK_SCROLLABLE(fView))})
      g_signal_connect_swapped(
          position, "changed",
          G_CALLBACK(+[](gpointer data) { static_cast<TRichWidget*>(data)->PlaceSelectionOnceLaidOut(); }), this);
    // Until the person moves the view: the wheel, a click or a key in the
    // text or on a scroll bar. Each hears the event before the scrolled
    // window scrolls for it.
    const GCallback moved = G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer data) -> gboolean {
      static_cast<TRichWidget*>(data)->fPlacing = false;
      return FALSE;
    });
    for (GtkWidget* hand_on : {fView, gtk_scrolled_window_get_vscrollbar(GTK_SCROLLED_WINDOW(scrolled)),
                               gtk_scrolled_window_get_hscrollbar(GTK_SCROLLED_WINDOW(scrolled))})
      for (const char* event : {"scroll-event", "button-press-event", "key-press-event"})
        g_signal_connect(hand_on, event, moved, this);
    SetWidget(scrolled);
  }
  ~TRichWidget() override {
    if (fPlaceSource != 0) g_source_remove(fPlaceSource);
    if (fFillSource != 0) g_source_remove(fFillSource);
    if (fWaitingText != nullptr) LetGoOfBuffer(fWaitingText);
    // The view is let go of with an empty buffer of its own.
    auto* shown = GTK_TEXT_BUFFER(g_object_ref(gtk_text_view_get_buffer(GTK_TEXT_VIEW(fView))));
    gtk_text_view_set_buffer(GTK_TEXT_VIEW(fView), nullptr);
    LetGoOfBuffer(shown);
  }
  GtkWidget* FocusWidget() const override { return fView; }

private:
  void UpdateKind(TControl& control) override {
    auto& rich = static_cast<TRichEdit&>(control);
    const GtkWrapMode wrap = rich.WordWrap ? GTK_WRAP_WORD_CHAR : GTK_WRAP_NONE;
    if (gtk_text_view_get_wrap_mode(GTK_TEXT_VIEW(fView)) != wrap) gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(fView), wrap);
    const GtkJustification justification = rich.RightAligned ? GTK_JUSTIFY_RIGHT : GTK_JUSTIFY_LEFT;
    if (gtk_text_view_get_justification(GTK_TEXT_VIEW(fView)) != justification)
      gtk_text_view_set_justification(GTK_TEXT_VIEW(fView), justification);
    const bool new_text = !fShown || rich.TextVersion() != fTextVersion;
    const bool new_selection = new_text || rich.SelectVersion() != fSelectVersion;
    const std::string selection_look = HexColour(rich.SelectionColor) + '/' + HexColour(rich.SelectionBackColor);
    if (!new_selection && selection_look == fSelectionLook) {
      if (fFill != nullptr && fFillSource == 0 && !rich.ShowingPaused) GoOnFilling();
      return;
    }
    fShown = true;
    const uint64_t filling = fTextVersion;
    fTextVersion = rich.TextVersion();
    fSelectVersion = rich.SelectVersion();
    fSelectionLook = selection_look;
    if (new_text && !TookWhatWasFilled(rich, filling)) BeginFill(rich);
    // A text still filling has its selection marked and placed once whole.
    if (fFill == nullptr) ShowSelection(rich, new_selection, new_text);
  }

  void ShowSelection(const TRichEdit& rich, bool new_selection, bool new_text) {
    MarkSelection(rich, fWaitingText != nullptr ? fWaitingText : gtk_text_view_get_buffer(GTK_TEXT_VIEW(fView)));
    if (!new_selection) return;
    // As the control scrolls: a new text from its start, a selection in
    // the same text from where the view stands.
    fPlacing = true;
    fPlaceFromX = new_text ? 0 : gtk_adjustment_get_value(gtk_scrollable_get_hadjustment(GTK_SCROLLABLE(fView)));
    fPlaceFromY = new_text ? 0 : gtk_adjustment_get_value(gtk_scrollable_get_vadjustment(GTK_SCROLLABLE(fView)));
    if (fWaitingText == nullptr) {
      PlaceSelection();
      PlaceSelectionOnceLaidOut();
    }
  }

  // A new text goes into a buffer of its own, filled and its selection
  // marked before the view is given it, when the view is next given its
  // size: the view lays a paragraph out again after each change to the
  // buffer it shows, and for the cursor at whatever width it has. A long
  // text is filled a step at a time while the program's loop is idle, so
  // that the person's clicks and keys are answered meanwhile, the control
  // told how far it has got; a new text abandons it, the control may
  // pause it or keep what it has filled.
  void BeginFill(TRichEdit& rich) {
    if (fWaitingText != nullptr) g_object_unref(fWaitingText);
    fWaitingText = nullptr;
    EndFillSource();
    fFill = std::make_unique<TRichTextFill>(gtk_text_buffer_get_tag_table(gtk_text_view_get_buffer(GTK_TEXT_VIEW(fView))));
    fFillTotal = static_cast<int64_t>(rich.Text().size());
    // A short text is whole at once, as the control is brought in step.
    if (fFill->Step(rich.Paragraphs(), kPiecesFilledPerStep)) {
      TakeFilledText();
      rich.Showing(fFillTotal, fFillTotal);
      return;
    }
    rich.Showing(std::min(fFill->Written(), fFillTotal - 1), fFillTotal);
    if (!rich.ShowingPaused) GoOnFilling();
  }

  // The text stopped where it had got to (TRichEdit::StopShowing) is the
  // one filled so far: the view takes it as it is.
  bool TookWhatWasFilled(TRichEdit& rich, uint64_t filling) {
    if (fFill == nullptr || rich.KeptOf(filling) != fFill->Written()) return false;
    EndFillSource();
    fFill->Cut(rich.Paragraphs());
    TakeFilledText();
    return true;
  }

  void EndFillSource() {
    if (fFillSource != 0) g_source_remove(fFillSource);
    fFillSource = 0;
  }

  void GoOnFilling() {
    fFillSource = g_idle_add(
        +[](gpointer data) -> gboolean {
          auto* self = static_cast<TRichWidget*>(data);
          if (self->FillStep()) return G_SOURCE_CONTINUE;
          self->fFillSource = 0;
          return G_SOURCE_REMOVE;
        },
        this);
  }

  // True while more is to be filled.
  bool FillStep() {
    // Looked up again at each step: the control may have gone, or its text
    // changed, since the last; the update that follows a change begins
    // the fill anew.
    auto* rich = ControlOf<TRichEdit>(this);
    if (rich == nullptr || (rich->TextVersion() != fTextVersion && !rich->KeptOf(fTextVersion))) {
      fFill.reset();
      return false;
    }
    // Stopped or paused: the update that follows takes it on.
    if (rich->TextVersion() != fTextVersion || rich->ShowingPaused) return false;
    if (!fFill->Step(rich->Paragraphs(), kPiecesFilledPerStep)) {
      // Said as under way until the view holds the text whole.
      rich->Showing(std::min(fFill->Written(), fFillTotal - 1), fFillTotal);
      return true;
    }
    TakeFilledText();
    ShowSelection(*rich, true, true);
    rich->Showing(fFillTotal, fFillTotal);
    return false;
  }

  void TakeFilledText() {
    fWaitingText = GTK_TEXT_BUFFER(g_object_ref(fFill->Buffer()));
    fShownBreaks = fFill->ShownBreaks();
    fFill.reset();
    gtk_widget_queue_allocate(fView);
  }

  // The selection in its look over the runs' tags, and the cursor at its
  // start.
  void MarkSelection(const TRichEdit& rich, GtkTextBuffer* buffer) {
    GtkTextTagTable* table = gtk_text_buffer_get_tag_table(buffer);
    GtkTextTag* tag = gtk_text_tag_table_lookup(table, "qm-selection");
    if (tag == nullptr) tag = gtk_text_buffer_create_tag(buffer, "qm-selection", nullptr);
    g_object_set(tag, "foreground-set", static_cast<gboolean>(rich.SelectionColor != clNone), "background-set",
                 static_cast<gboolean>(rich.SelectionBackColor != clNone), nullptr);
    if (rich.SelectionColor != clNone) g_object_set(tag, "foreground", HexColour(rich.SelectionColor).c_str(), nullptr);
    if (rich.SelectionBackColor != clNone)
      g_object_set(tag, "background", HexColour(rich.SelectionBackColor).c_str(), nullptr);
    // Over every look's tag, those made after it too.
    gtk_text_tag_set_priority(tag, gtk_text_tag_table_get_size(table) - 1);
    GtkTextIter start, end;
    gtk_text_buffer_get_bounds(buffer, &start, &end);
    gtk_text_buffer_remove_tag(buffer, tag, &start, &end);
    const std::u16string text = rich.Text();
    const int first = CharactersIn(text, rich.SelStart());
    const int last = CharactersIn(text, rich.SelStart() + rich.SelLength());
    // A selection from where the view breaks a paragraph starts on the
    // row after the break, and one up to it ends before it.
    gtk_text_buffer_get_iter_at_offset(buffer, &start, first + BreaksBefore(first, true));
    gtk_text_buffer_get_iter_at_offset(buffer, &end, last + BreaksBefore(last, first == last));
    gtk_text_buffer_apply_tag(buffer, tag, &start, &end);
    SetMark(buffer, kSelectionStart, start);
    SetMark(buffer, kSelectionEnd, end);
    PlaceCursorAtSelection(buffer);
  }

  static void SetMark(GtkTextBuffer* buffer, const char* name, const GtkTextIter& at) {
    if (GtkTextMark* mark = gtk_text_buffer_get_mark(buffer, name))
      gtk_text_buffer_move_mark(buffer, mark, &at);
    else
      gtk_text_buffer_create_mark(buffer, name, &at, TRUE);
  }

  // The view given the text waiting for it, once it has just been given a
  // size (a widget not yet placed has one of a pixel). It lays the
  // selection's paragraph out in full to scroll to it, but first for its
  // height alone when it places the lines: asked for the full layout first,
  // it places them with that one. Then it is placed again where its parent
  // put it, so that it places the lines and scrolls before it is shown: a
  // view that scrolls once shown puts its scroll bar up for a while, and
  // draws again the text beneath it. GTK's own scroll to a line, which it
  // makes as the view is placed, places the lines of two views above and
  // below the line: to the line after the selection's, those the selection
  // is placed among, and near the text's end the last, which ends how far
  // the view can scroll. The selection is then placed where it belongs.
  void ShowWaitingText(int width) {
    if (fWaitingText == nullptr || width <= 1) return;
    GtkTextView* view = GTK_TEXT_VIEW(fView);
    auto* shown = GTK_TEXT_BUFFER(g_object_ref(gtk_text_view_get_buffer(view)));
    gtk_text_view_set_buffer(view, fWaitingText);
    LetGoOfBuffer(shown);
    g_object_unref(fWaitingText);
    fWaitingText = nullptr;
    GtkTextBuffer* buffer = gtk_text_view_get_buffer(view);
    GtkTextIter at;
    GdkRectangle place;
    gtk_text_buffer_get_iter_at_mark(buffer, &at, gtk_text_buffer_get_mark(buffer, kSelectionStart));
    gtk_text_view_get_iter_location(view, &at, &place);
    gtk_text_buffer_get_iter_at_mark(buffer, &at, gtk_text_buffer_get_mark(buffer, kSelectionEnd));
    gtk_text_iter_forward_line(&at);
    SetMark(buffer, kLinesPlacedAround, at);
    gtk_text_view_scroll_to_mark(view, gtk_text_buffer_get_mark(buffer, kLinesPlacedAround), 0.0, TRUE, 0.0, 0.0);
    GtkAllocation given;
    int baseline = -1;
    gtk_widget_get_allocated_size(fView, &given, &baseline);
    gtk_widget_queue_allocate(fView);
    gtk_widget_size_allocate_with_baseline(fView, &given, baseline);
    PlaceSelection();
    PlaceSelectionOnceLaidOut();
  }

  // Scrolled as the control scrolls (TRichEdit::Select): from where the
  // selection was made, the least way that brings it a quarter of the
  // view clear of the edges, no further than the text's ends. Reckoned
  // here from that place each time, not from where the view stands: GTK's
  // own scroll to a mark went from wherever the view stood as it reckoned,
  // with the lines' heights placed so far, and where the selection came
  // to stand depended on when the view got its size and placed its lines.
  void PlaceSelection() {
    GtkTextView* view = GTK_TEXT_VIEW(fView);
    GtkTextBuffer* buffer = gtk_text_view_get_buffer(view);
    GtkTextMark* start = gtk_text_buffer_get_mark(buffer, kSelectionStart);
    GtkTextMark* end = gtk_text_buffer_get_mark(buffer, kSelectionEnd);
    if (!fPlacing || start == nullptr || end == nullptr) return;
    GtkTextIter first, last;
    gtk_text_buffer_get_iter_at_mark(buffer, &first, start);
    gtk_text_buffer_get_iter_at_mark(buffer, &last, end);
    GdkRectangle from, to;
    gtk_text_view_get_iter_location(view, &first, &from);
    gtk_text_view_get_iter_location(view, &last, &to);
    PlaceAlong(gtk_scrollable_get_vadjustment(GTK_SCROLLABLE(view)), fPlaceFromY, from.y, to.y + to.height);
    PlaceAlong(gtk_scrollable_get_hadjustment(GTK_SCROLLABLE(view)), fPlaceFromX, from.x, from.x + from.width);
  }

  static void PlaceAlong(GtkAdjustment* position, double from, double start, double end) {
    const double page = gtk_adjustment_get_page_size(position);
    // Not yet sized.
    if (page <= 1) return;
    const double margin = std::floor(page / 4);
    double value = from;
    if (end > value + page - margin) value = end - (page - margin);
    if (start < value + margin) value = start - margin;
    const double lower = gtk_adjustment_get_lower(position);
    value = std::clamp(value, lower, std::max(lower, gtk_adjustment_get_upper(position) - page));
    // Set only when it moves: each setting draws the view again.
    if (value != gtk_adjustment_get_value(position)) gtk_adjustment_set_value(position, value);
  }

  // The cursor at the selection's start: what brings the cursor into view
  // (the view taking the focus) brings the selection. Placing it in the
  // view's buffer lays its paragraph out at once, so there it waits for a
  // view that is shown: one not yet given its width would break a long
  // paragraph into a row of every few characters.
  void PlaceCursorAtSelection(GtkTextBuffer* buffer) {
    if (buffer == gtk_text_view_get_buffer(GTK_TEXT_VIEW(fView)) && !gtk_widget_get_mapped(fView)) return;
    GtkTextMark* mark = gtk_text_buffer_get_mark(buffer, kSelectionStart);
    if (mark == nullptr) return;
    GtkTextIter at, cursor, bound;
    gtk_text_buffer_get_iter_at_mark(buffer, &at, mark);
    gtk_text_buffer_get_iter_at_mark(buffer, &cursor, gtk_text_buffer_get_insert(buffer));
    gtk_text_buffer_get_iter_at_mark(buffer, &bound, gtk_text_buffer_get_selection_bound(buffer));
    if (gtk_text_iter_equal(&at, &cursor) && gtk_text_iter_equal(&at, &bound)) return;
    gtk_text_buffer_place_cursor(buffer, &at);
  }

  // The view places the lines of a new text, and their heights, a few at a
  // time while idle, and a view not yet shown has no size: the selection
  // placed before either stands where the lines' heights then known put
  // it. Once the lines are placed (at a priority below the placing), and
  // each time the view is sized anew or places lines, it is placed again,
  // until the person moves the view; it moves only where the place
  // changed.
  void PlaceSelectionOnceLaidOut() {
    if (!fPlacing || fPlaceSource != 0) return;
    constexpr int kAfterTheLinesArePlaced = GDK_PRIORITY_REDRAW + 10;
    fPlaceSource = g_idle_add_full(
        kAfterTheLinesArePlaced,
        +[](gpointer data) -> gboolean {
          auto* self = static_cast<TRichWidget*>(data);
          self->fPlaceSource = 0;
          self->PlaceCursorAtSelection(gtk_text_view_get_buffer(GTK_TEXT_VIEW(self->fView)));
          self->PlaceSelection();
          return G_SOURCE_REMOVE;
        },
        this, nullptr);
  }

  // The view's line breaks of the text shown before its character at that
  // place, or before and at it.
  int BreaksBefore(int characters, bool and_at) const {
    const auto after = and_at ? std::upper_bound(fShownBreaks.begin(), fShownBreaks.end(), characters)
                              : std::lower_bound(fShownBreaks.begin(), fShownBreaks.end(), characters);
    return static_cast<int>(after - fShownBreaks.begin());
  }

  // GTK counts characters where the text counts UTF-16 units.
  static int CharactersIn(const std::u16string& text, int32_t units) {
    int characters = 0;
    for (int32_t i = 0; i < units && i < static_cast<int32_t>(text.size()); ++i)
      if (text[static_cast<size_t>(i)] < 0xDC00 || text[static_cast<size_t>(i)] > 0xDFFF) ++characters;
    return characters;
  }

  // The marks at the selection's start and end.
  static constexpr char kSelectionStart[] = "qm-selection";
  static constexpr char kSelectionEnd[] = "qm-selection-end";
  // Where GTK is asked to place the lines before the selection is placed.
  static constexpr char kLinesPlacedAround[] = "qm-lines-placed-around";

  GtkWidget* fView = nullptr;
  bool fShown = false;
  uint64_t fTextVersion = 0;
  uint64_t fSelectVersion = 0;
  std::string fSelectionLook;
  // Whether the view is the program's to scroll to the selection, and
  // from where.
  bool fPlacing = false;
  double fPlaceFromX = 0;
  double fPlaceFromY = 0;
  guint fPlaceSource = 0;
  GtkTextBuffer* fWaitingText = nullptr;
  // The new text being filled, a step each time the loop is idle.
  std::unique_ptr<TRichTextFill> fFill;
  guint fFillSource = 0;
  // The length of the text being filled, as the control counts it.
  int64_t fFillTotal = 0;
  // Where the view breaks the paragraphs of the text it has last been
  // given (TTextBufferFiller::ShownBreaks).
  std::vector<int> fShownBreaks;
};

}  // namespace

std::unique_ptr<TControlWidget> MakeTextWidget(TControl& control) {
  if (auto* memo = dynamic_cast<TMemo*>(&control)) return std::make_unique<TMemoWidget>(*memo);
  if (auto* spin = dynamic_cast<TSpinEdit*>(&control)) return std::make_unique<TSpinWidget>(*spin);
  if (auto* combo = dynamic_cast<TComboBox*>(&control)) return std::make_unique<TComboWidget>(*combo);
  // Name edits are edits with a widget of their own (the file-name edit's
  // button).
  if (auto* edit = dynamic_cast<TFileNameEdit*>(&control)) return std::make_unique<TNameEditWidget>(*edit, true);
  if (auto* edit = dynamic_cast<TFolderNameEdit*>(&control)) return std::make_unique<TNameEditWidget>(*edit, false);
  if (auto* edit = dynamic_cast<TCustomEdit*>(&control)) return std::make_unique<TEntryWidget>(*edit);
  if (auto* rich = dynamic_cast<TRichEdit*>(&control)) return std::make_unique<TRichWidget>(*rich);
  return nullptr;
}

}  // namespace qm::platform::gtk
