// What the program draws itself (the list grids and every grid built on the
// draw grid, owner-drawn lists, header controls, plots and the rest GTK has
// no widget for): a drawing area painted by the control's own painting
// through the cairo canvas, with the mouse, the wheel and the focus handed
// to the control; a grid's rows and columns, and a small table's rows,
// scroll by bars laid over its edges; a press on a form's own frame moves
// or sizes the window. Keys reach it through its form
// (gtk_form_window.h).
#include <cairo.h>

#include <algorithm>

#include "platform/gtk/gtk_control_widget.h"
#include "platform/gtk/gtk_events.h"
#include "platform/gtk/gtk_keys.h"
#include "platform/ui/cairo_canvas.h"
#include "platform/window/draw_grid.h"
#include "platform/window/list_box.h"
#include "platform/window/mouse_buttons.h"

namespace qm::platform::gtk {

namespace {

// Rows the wheel scrolls by, one notch.
constexpr int32_t kWheelRows = 3;

TMouseButton ButtonOf(guint button) {
  if (button == GDK_BUTTON_SECONDARY) return TMouseButton::mbRight;
  if (button == GDK_BUTTON_MIDDLE) return TMouseButton::mbMiddle;
  return TMouseButton::mbLeft;
}

// The edge a window is sized from at that part of its frame.
GdkWindowEdge EdgeOf(TWindowPart part) {
  switch (part) {
    case TWindowPart::wpLeft: return GDK_WINDOW_EDGE_WEST;
    case TWindowPart::wpTop: return GDK_WINDOW_EDGE_NORTH;
    case TWindowPart::wpRight: return GDK_WINDOW_EDGE_EAST;
    case TWindowPart::wpBottom: return GDK_WINDOW_EDGE_SOUTH;
    case TWindowPart::wpTopLeft: return GDK_WINDOW_EDGE_NORTH_WEST;
    case TWindowPart::wpTopRight: return GDK_WINDOW_EDGE_NORTH_EAST;
    case TWindowPart::wpBottomLeft: return GDK_WINDOW_EDGE_SOUTH_WEST;
    default: return GDK_WINDOW_EDGE_SOUTH_EAST;
  }
}

// The pointer's shape over that part of a window's frame; nullptr: the
// window's own.
const char* CursorNameOf(TWindowPart part) {
  switch (part) {
    case TWindowPart::wpClient:
    case TWindowPart::wpNothing:
    case TWindowPart::wpCaption: return nullptr;
    case TWindowPart::wpLeft:
    case TWindowPart::wpRight: return "ew-resize";
    case TWindowPart::wpTop:
    case TWindowPart::wpBottom: return "ns-resize";
    case TWindowPart::wpTopLeft:
    case TWindowPart::wpBottomRight: return "nwse-resize";
    default: return "nesw-resize";
  }
}

// A press on a form's own frame moves or sizes its window, as the
// desktop's frame would, and takes no focus: true when the frame took it.
bool PressOnOwnFrame(GtkWidget* area, TControl& control, const GdkEventButton& event) {
  const auto* frame = dynamic_cast<const TWindowFramePart*>(&control);
  if (frame == nullptr || event.button != GDK_BUTTON_PRIMARY) return false;
  const TWindowPart part = frame->PartAt(static_cast<int32_t>(event.x), static_cast<int32_t>(event.y));
  if (part == TWindowPart::wpClient) return false;
  if (part == TWindowPart::wpNothing) return true;
  if (event.type == GDK_2BUTTON_PRESS && part == TWindowPart::wpCaption) {
    control.DblClick();
    return true;
  }
  if (event.type != GDK_BUTTON_PRESS) return true;
  GtkWindow* window = GTK_WINDOW(gtk_widget_get_toplevel(area));
  const auto x = static_cast<gint>(event.x_root), y = static_cast<gint>(event.y_root);
  if (part == TWindowPart::wpCaption)
    gtk_window_begin_move_drag(window, static_cast<gint>(event.button), x, y, event.time);
  else
    gtk_window_begin_resize_drag(window, EdgeOf(part), static_cast<gint>(event.button), x, y, event.time);
  return true;
}

// The item of an owner-drawn list under y; -1 below the last.
int32_t ItemAt(TListBox& list, int32_t y) {
  int32_t top = 0;
  for (int32_t i = 0; i < list.Items.Count(); ++i) {
    top += list.ItemHeightOf(i);
    if (y < top) return i;
  }
  return -1;
}

class TDrawnWidget final : public TControlWidget {
public:
  explicit TDrawnWidget(TControl& control) : TControlWidget(control) {
    GtkWidget* area = gtk_drawing_area_new();
    gtk_widget_set_can_focus(area, TRUE);
    // The pointer is followed with no button down too: over a plot the
    // status bar tells the nearest hit, over a word cloud the word's row.
    gtk_widget_add_events(area, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK |
                                    GDK_SCROLL_MASK | GDK_SMOOTH_SCROLL_MASK);
    g_signal_connect(area, "draw", G_CALLBACK(OnDraw), this);
    // Before the pop-up menu's handler: a right click on a grid moves to
    // the cell first.
    g_signal_connect(area, "button-press-event", G_CALLBACK(OnPress), this);
    g_signal_connect(area, "button-release-event", G_CALLBACK(OnRelease), this);
    g_signal_connect(area, "motion-notify-event", G_CALLBACK(OnMotion), this);
    g_signal_connect(area, "scroll-event", G_CALLBACK(OnScroll), this);
    fArea = area;
    GtkWidget* overlay = gtk_overlay_new();
    gtk_container_add(GTK_CONTAINER(overlay), area);
    if (auto* grid = dynamic_cast<TDrawGrid*>(&control)) {
      // A grid's rows scroll by a bar over its right edge too, and its
      // columns by one over its bottom edge: in a small window the columns
      // on the right are reached that way.
      fGrid = true;
      grid->RightEdgeCover = AddRowsBar(overlay);
      fCols = gtk_adjustment_new(0, 0, 1, 1, 1, 1);
      fColsBar = gtk_scrollbar_new(GTK_ORIENTATION_HORIZONTAL, fCols);
      gtk_widget_set_valign(fColsBar, GTK_ALIGN_END);
      gtk_overlay_add_overlay(GTK_OVERLAY(overlay), fColsBar);
      g_signal_connect(fCols, "value-changed", G_CALLBACK(OnColsScrolled), this);
      gint bar_height = 0;
      gtk_widget_get_preferred_height(fColsBar, &bar_height, nullptr);
      grid->BottomEdgeCover = bar_height;
    } else if (auto* rows = dynamic_cast<TScrolledRows*>(&control)) {
      rows->RightEdgeCover = AddRowsBar(overlay);
    }
    SetWidget(overlay);
  }

  TKeyRoute KeyRoute() const override { return TKeyRoute::AllToLayer; }
  // A grid keeps track of what it invalidated (UpdateKind): a tick or a
  // message that changed nothing in it leaves it as it is.
  void Redraw(TRedraw why) override {
    if (why == TRedraw::Everything || (why == TRedraw::Woken && !fGrid)) gtk_widget_queue_draw(fArea);
  }
  GtkWidget* FocusWidget() const override { return fArea; }

private:
  // A bar over the overlay's right edge that scrolls the rows; its width.
  int32_t AddRowsBar(GtkWidget* overlay) {
    fRows = gtk_adjustment_new(0, 0, 1, 1, 1, 1);
    fRowsBar = gtk_scrollbar_new(GTK_ORIENTATION_VERTICAL, fRows);
    gtk_widget_set_halign(fRowsBar, GTK_ALIGN_END);
    gtk_overlay_add_overlay(GTK_OVERLAY(overlay), fRowsBar);
    g_signal_connect(fRows, "value-changed", G_CALLBACK(OnRowsScrolled), this);
    gint bar_width = 0;
    gtk_widget_get_preferred_width(fRowsBar, &bar_width, nullptr);
    return bar_width;
  }

  // The bars show the scrollable rows and columns, the top row and the
  // left column first in view. A grid
  // whose cells changed is painted again whether or not the user acted:
  // a list filled by work the user started earlier (a page computed when
  // turned to, a plot) would otherwise stay as it was first drawn.
  void UpdateKind(TControl& control) override {
    if (fRows == nullptr) return;
    if (auto* rows = dynamic_cast<TScrolledRows*>(&control)) {
      // The bar, once placed, is as wide as the theme draws it: wider than
      // it asked for before it stood on the screen.
      rows->RightEdgeCover = std::max(rows->RightEdgeCover, gtk_widget_get_allocated_width(fRowsBar));
      const TRowsInView view = rows->RowsInView();
      return Configure(fRows, view.top, view.count, view.shown);
    }
    auto* grid = dynamic_cast<TDrawGrid*>(&control);
    if (grid == nullptr) return;
    // The same for a grid's two bars: the rows in view whole are those
    // above the bar along the bottom.
    const int32_t right = std::max(grid->RightEdgeCover, gtk_widget_get_allocated_width(fRowsBar));
    const int32_t bottom = std::max(grid->BottomEdgeCover, gtk_widget_get_allocated_height(fColsBar));
    if (right != grid->RightEdgeCover || bottom != grid->BottomEdgeCover) {
      grid->RightEdgeCover = right;
      grid->BottomEdgeCover = bottom;
      gtk_widget_queue_draw(fArea);
    }
    if (grid->NeedsPainting()) gtk_widget_queue_draw(fArea);
    Configure(fRows, grid->TopRow() - grid->FixedRows(), grid->RowCount() - grid->FixedRows(),
              grid->VisibleRowCount());
    Configure(fCols, grid->LeftCol() - grid->FixedCols(), grid->ColCount() - grid->FixedCols(),
              grid->VisibleColCount());
  }

  // Configured only when something changed: each configuring is a change
  // the bar draws again.
  static void Configure(GtkAdjustment* bar, int32_t first, int32_t count, int32_t in_view) {
    const double upper = std::max(count, 1);
    const double page = std::max(std::min(count, in_view), 1);
    if (gtk_adjustment_get_value(bar) == first && gtk_adjustment_get_upper(bar) == upper &&
        gtk_adjustment_get_page_size(bar) == page)
      return;
    gtk_adjustment_configure(bar, first, 0, upper, 1, page, page);
  }

  static void OnColsScrolled(GtkAdjustment* cols, gpointer data) {
    if (WritingWidgets()) return;
    auto* grid = ControlOf<TDrawGrid>(data);
    if (grid == nullptr) return;
    grid->SetLeftCol(grid->FixedCols() + static_cast<int32_t>(gtk_adjustment_get_value(cols)));
    NoteUserAction();
  }

  static void OnRowsScrolled(GtkAdjustment* bar, gpointer data) {
    if (WritingWidgets()) return;
    const auto top = static_cast<int32_t>(gtk_adjustment_get_value(bar));
    if (auto* grid = ControlOf<TDrawGrid>(data))
      grid->SetTopRow(grid->FixedRows() + top);
    else if (auto* rows = ControlOf<TScrolledRows>(data))
      rows->ScrollToRow(top);
    else
      return;
    NoteUserAction();
  }

  static gboolean OnDraw(GtkWidget*, cairo_t* cr, gpointer data) {
    TControl* control = static_cast<TDrawnWidget*>(data)->Control();
    if (control == nullptr || control->Width() <= 0 || control->Height() <= 0) return TRUE;
    // Painted off the screen first: the canvas draws on a surface of its own.
    cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_RGB24, control->Width(), control->Height());
    {
      TCairoCanvas canvas(picture, kScreenPixelsPerInch);
      control->PaintAlone(canvas, 0, 0);
    }
    cairo_surface_flush(picture);
    cairo_set_source_surface(cr, picture, 0, 0);
    cairo_paint(cr);
    cairo_surface_destroy(picture);
    return TRUE;
  }

  static gboolean OnPress(GtkWidget* area, GdkEventButton* event, gpointer data) {
    TControl* control = static_cast<TDrawnWidget*>(data)->Control();
    if (control == nullptr) return FALSE;
    if (PressOnOwnFrame(area, *control, *event)) {
      NoteUserAction();
      return TRUE;
    }
    gtk_widget_grab_focus(area);
    control->SetFocus();
    NoteUserAction();
    const TShiftState shift = ShiftStateOf(event->state);
    const auto x = static_cast<int32_t>(event->x), y = static_cast<int32_t>(event->y);
    if (auto* grid = dynamic_cast<TDrawGrid*>(control)) {
      if (event->type == GDK_2BUTTON_PRESS)
        grid->DblClick();
      else if (event->type == GDK_BUTTON_PRESS)
        grid->MouseDown(ButtonOf(event->button), shift, x, y);
    } else if (auto* target = dynamic_cast<TMouseTarget*>(control)) {
      if (event->type == GDK_BUTTON_PRESS) target->MouseDown(ButtonOf(event->button), shift, x, y);
    } else if (event->button == GDK_BUTTON_PRIMARY) {
      if (auto* list = dynamic_cast<TListBox*>(control); list != nullptr && event->type == GDK_BUTTON_PRESS) {
        if (const int32_t item = ItemAt(*list, y); item >= 0) list->ClickItem(item, shift);
      } else if (event->type == GDK_2BUTTON_PRESS) {
        control->DblClick();
      } else if (event->type == GDK_BUTTON_PRESS) {
        control->Click();
      }
    }
    // The right button goes on to the pop-up menu.
    return event->button != GDK_BUTTON_SECONDARY;
  }

  static gboolean OnRelease(GtkWidget*, GdkEventButton* event, gpointer data) {
    const TShiftState shift = ShiftStateOf(event->state);
    const auto x = static_cast<int32_t>(event->x), y = static_cast<int32_t>(event->y);
    if (auto* grid = ControlOf<TDrawGrid>(data)) {
      grid->MouseUp(ButtonOf(event->button), shift, x, y);
      NoteUserAction();
    } else if (auto* target = dynamic_cast<TMouseTarget*>(static_cast<TDrawnWidget*>(data)->Control())) {
      target->MouseUp(ButtonOf(event->button), shift, x, y);
      NoteUserAction();
    }
    return TRUE;
  }

  static gboolean OnMotion(GtkWidget* area, GdkEventMotion* event, gpointer data) {
    const TShiftState shift = ShiftStateOf(event->state);
    const auto x = static_cast<int32_t>(event->x), y = static_cast<int32_t>(event->y);
    if (const auto* frame = ControlOf<TWindowFramePart>(data)) {
      const char* name = CursorNameOf(frame->PartAt(x, y));
      GdkCursor* cursor = name == nullptr ? nullptr : gdk_cursor_new_from_name(gtk_widget_get_display(area), name);
      gdk_window_set_cursor(gtk_widget_get_window(area), cursor);
      if (cursor != nullptr) g_object_unref(cursor);
    } else if (auto* grid = ControlOf<TDrawGrid>(data)) {
      grid->MouseMove(shift, x, y);
      NoteUserAction();
    } else if (auto* target = dynamic_cast<TMouseTarget*>(static_cast<TDrawnWidget*>(data)->Control())) {
      target->MouseMove(shift, x, y);
      NoteUserAction();
    }
    return TRUE;
  }

  static gboolean OnScroll(GtkWidget*, GdkEventScroll* event, gpointer data) {
    auto* grid = ControlOf<TDrawGrid>(data);
    auto* rows = ControlOf<TScrolledRows>(data);
    if (grid == nullptr && rows == nullptr) return FALSE;
    double dx = 0, dy = 0;
    if (event->direction == GDK_SCROLL_UP) dy = -1;
    if (event->direction == GDK_SCROLL_DOWN) dy = 1;
    if (event->direction == GDK_SCROLL_LEFT) dx = -1;
    if (event->direction == GDK_SCROLL_RIGHT) dx = 1;
    if (event->direction == GDK_SCROLL_SMOOTH) gdk_event_get_scroll_deltas(reinterpret_cast<GdkEvent*>(event), &dx, &dy);
    const auto down = static_cast<int32_t>(dy * kWheelRows);
    if (rows != nullptr) {
      rows->ScrollToRow(rows->RowsInView().top + down);
    } else {
      if (dy != 0) grid->SetTopRow(grid->TopRow() + down);
      if (dx != 0) grid->SetLeftCol(grid->LeftCol() + (dx > 0 ? 1 : -1));
    }
    NoteUserAction();
    return TRUE;
  }

  GtkWidget* fArea = nullptr;
  bool fGrid = false;
  GtkAdjustment* fRows = nullptr;
  GtkWidget* fRowsBar = nullptr;
  GtkAdjustment* fCols = nullptr;
  GtkWidget* fColsBar = nullptr;
};

}  // namespace

std::unique_ptr<TControlWidget> MakeDrawnWidget(TControl& control) { return std::make_unique<TDrawnWidget>(control); }

}  // namespace qm::platform::gtk
