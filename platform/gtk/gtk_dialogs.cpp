// Message dialogs and file choosers on the screen.
#include "platform/gtk/gtk_dialogs.h"

#include <gtk/gtk.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/gtk/file_chooser_filters.h"
#include "platform/gtk/gtk_modal.h"
#include "platform/gtk/lost_display.h"
#include "platform/gtk/windows_destroyed_elsewhere.h"
#include "platform/rt/message_dialog.h"
#include "platform/rt/utf.h"
#include "platform/window/application.h"

namespace qm::platform::gtk {

GtkWindow* TopWindow() {
  GtkWindow* top = nullptr;
  GList* windows = gtk_window_list_toplevels();
  for (GList* item = windows; item != nullptr; item = item->next) {
    GtkWindow* window = GTK_WINDOW(item->data);
    if (!gtk_widget_get_visible(GTK_WIDGET(window)) || gtk_window_get_window_type(window) != GTK_WINDOW_TOPLEVEL)
      continue;
    if (gtk_window_has_toplevel_focus(window)) {
      top = window;
      break;
    }
    top = window;
  }
  g_list_free(windows);
  return top;
}

namespace {

// Handles messages (the layer's loop when there is one) until answered.
void RunUntilAnswered(const bool& answered) {
  if (TApplication* application = Application()) {
    application->Messages().RunModal([&answered] { return answered; });
    return;
  }
  while (!answered) g_main_context_iteration(nullptr, TRUE);
}

struct TResponse {
  bool answered = false;
  gint id = GTK_RESPONSE_NONE;
};

void OnResponse(gpointer, gint id, gpointer data) {
  auto* response = static_cast<TResponse*>(data);
  response->answered = true;
  response->id = id;
}

// Escape, the window's close button or its window destroyed by the
// desktop: answered as closed, and the dialog kept, to be destroyed once by
// its asker (the window's own handling would destroy it first, and the
// asker's destroy then reach a freed widget).
gboolean OnDeleteEvent(GtkWidget* dialog, GdkEvent*, gpointer data) {
  OnResponse(dialog, GTK_RESPONSE_DELETE_EVENT, data);
  return TRUE;
}

GtkMessageType MessageTypeOf(TMessageKind kind) {
  switch (kind) {
    case TMessageKind::Warning: return GTK_MESSAGE_WARNING;
    case TMessageKind::Error: return GTK_MESSAGE_ERROR;
    case TMessageKind::Confirmation: return GTK_MESSAGE_QUESTION;
    case TMessageKind::Information: break;
  }
  return GTK_MESSAGE_INFO;
}

std::vector<std::pair<const char*, TModalResult>> ButtonsOf(TMessageButtons buttons) {
  switch (buttons) {
    case TMessageButtons::Ok: return {{"_OK", mrOk}};
    case TMessageButtons::OkCancel: return {{"_OK", mrOk}, {"_Cancel", mrCancel}};
    case TMessageButtons::YesNo: return {{"_Yes", mrYes}, {"_No", mrNo}};
    case TMessageButtons::YesNoCancel: return {{"_Yes", mrYes}, {"_No", mrNo}, {"_Cancel", mrCancel}};
    case TMessageButtons::Cancel: return {{"_Cancel", mrCancel}};
  }
  return {{"_OK", mrOk}};
}

class TMessageDialogResponder final : public TMessageResponder {
public:
  explicit TMessageDialogResponder(std::function<void()> windows_up_to_date)
      : fWindowsUpToDate(std::move(windows_up_to_date)) {}

  TModalResult Answer(const TMessageRequest& request) override {
    // The transcript the headless run writes, kept on the screen too.
    const std::string line = Utf16ToUtf8(request.caption) + ": " + Utf16ToUtf8(request.text) + "\n";
    std::fputs(line.c_str(), stderr);
    // Without the display no one can answer. A question asked then comes
    // from work that cannot go on (such as the report of GTK failing on the
    // lost connection, asked while the window thread stands still inside
    // it), and would wait for ever: the program ends as the lost display
    // ends it.
    if (DisplayLost()) EndForLostDisplay();
    fWindowsUpToDate();
    GtkWindow* parent = TopWindow();
    // The caption heads the text, as a window's title may not show; a
    // message without one is titled by its kind.
    const std::string caption =
        Utf16ToUtf8(request.caption.empty() ? MessageKindCaption(request.kind) : request.caption);
    GtkWidget* dialog = gtk_message_dialog_new(parent, GTK_DIALOG_MODAL, MessageTypeOf(request.kind),
                                               GTK_BUTTONS_NONE, "%s", caption.c_str());
    gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s", Utf16ToUtf8(request.text).c_str());
    gtk_window_set_position(GTK_WINDOW(dialog), parent != nullptr ? GTK_WIN_POS_CENTER_ON_PARENT : GTK_WIN_POS_CENTER);
    gtk_window_set_title(GTK_WINDOW(dialog), caption.c_str());
    if (request.stay_on_top) gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);
    const auto buttons = ButtonsOf(request.buttons);
    for (const auto& [label, result] : buttons) gtk_dialog_add_button(GTK_DIALOG(dialog), label, result);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), request.default_answer);
    TResponse response;
    g_signal_connect(dialog, "response", G_CALLBACK(OnResponse), &response);
    g_signal_connect(dialog, "delete-event", G_CALLBACK(OnDeleteEvent), &response);
    g_signal_connect(dialog, "destroy-event", G_CALLBACK(OnDeleteEvent), &response);
    WatchForDestructionElsewhere(dialog);
    gtk_widget_show_all(dialog);
    RunUntilAnswered(response.answered);
    gtk_widget_destroy(dialog);
    for (const auto& [label, result] : buttons)
      if (response.id == result) return result;
    // Escape, or closed from the desktop: the answer that does nothing,
    // Cancel when there is one, else No (a Yes-or-No question's default is
    // often Yes, which would act), else the default.
    for (const TModalResult declining : {mrCancel, mrNo})
      for (const auto& [label, result] : buttons)
        if (result == declining) return declining;
    return request.default_answer;
  }

private:
  std::function<void()> fWindowsUpToDate;
};

GtkFileChooserAction ActionOf(const TFileDialogRequest& request) {
  switch (request.kind) {
    case TFileDialogKind::Save: return GTK_FILE_CHOOSER_ACTION_SAVE;
    case TFileDialogKind::Folder: return GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER;
    case TFileDialogKind::Open: break;
  }
  return GTK_FILE_CHOOSER_ACTION_OPEN;
}

void PlaceChooser(GtkFileChooser* chooser, const TFileDialogRequest& request, GtkFileChooserAction action) {
  namespace fs = std::filesystem;
  std::error_code error;
  if (!request.initial_folder.empty() && fs::is_directory(request.initial_folder, error))
    gtk_file_chooser_set_current_folder(chooser, request.initial_folder.c_str());
  if (request.file_name.empty()) return;
  const fs::path name(request.file_name);
  if (action == GTK_FILE_CHOOSER_ACTION_SAVE) {
    if (name.has_parent_path() && fs::is_directory(name.parent_path(), error))
      gtk_file_chooser_set_current_folder(chooser, name.parent_path().c_str());
    gtk_file_chooser_set_current_name(chooser, name.filename().c_str());
  } else if (fs::exists(name, error)) {
    gtk_file_chooser_set_filename(chooser, name.c_str());
  }
}

// A dialog asked without a title is named by what it does, as the desktop
// names its own.
std::string TitleOf(const TFileDialogRequest& request, GtkFileChooserAction action) {
  if (!request.title.empty()) return Utf16ToUtf8(request.title);
  switch (action) {
    case GTK_FILE_CHOOSER_ACTION_SAVE: return "Save As";
    case GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER: return "Select Folder";
    default: return "Open";
  }
}

class TFileChooserDialogResponder final : public TFileChooserResponder {
public:
  explicit TFileChooserDialogResponder(std::function<void()> windows_up_to_date)
      : fWindowsUpToDate(std::move(windows_up_to_date)) {}

  TFileDialogAnswer Answer(const TFileDialogRequest& request) override {
    fWindowsUpToDate();
    const GtkFileChooserAction action = ActionOf(request);
    GtkFileChooserNative* native =
        gtk_file_chooser_native_new(TitleOf(request, action).c_str(), TopWindow(), action, nullptr, nullptr);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(native);
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(native), TRUE);
    gtk_file_chooser_set_select_multiple(chooser, HasOption(request.options, TOpenOptions::AllowMultiSelect));
    // The save dialog asks about replacing a file itself.
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, FALSE);
    const std::vector<GtkFileFilter*> filters = FiltersOf(request.filter);
    for (GtkFileFilter* filter : filters) gtk_file_chooser_add_filter(chooser, filter);
    const std::string proposed = action == GTK_FILE_CHOOSER_ACTION_OPEN ? request.file_name : std::string();
    if (GtkFileFilter* first = FilterShowingFile(filters, request.filter_index, proposed))
      gtk_file_chooser_set_filter(chooser, first);
    PlaceChooser(chooser, request, action);

    TResponse response;
    g_signal_connect(native, "response", G_CALLBACK(OnResponse), &response);
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(native));
    RunUntilAnswered(response.answered);

    TFileDialogAnswer answer;
    answer.filter_index = request.filter_index;
    if (response.id == GTK_RESPONSE_ACCEPT) {
      GSList* names = gtk_file_chooser_get_filenames(chooser);
      for (GSList* item = names; item != nullptr; item = item->next) answer.files.emplace_back(static_cast<char*>(item->data));
      g_slist_free_full(names, g_free);
      const GtkFileFilter* chosen = gtk_file_chooser_get_filter(chooser);
      for (size_t i = 0; i < filters.size(); ++i)
        if (filters[i] == chosen) answer.filter_index = static_cast<int32_t>(i + 1);
      answer.accepted = !answer.files.empty();
    }
    gtk_native_dialog_destroy(GTK_NATIVE_DIALOG(native));
    g_object_unref(native);
    return answer;
  }

private:
  std::function<void()> fWindowsUpToDate;
};

}  // namespace

std::unique_ptr<TMessageResponder> MakeMessageDialogResponder(std::function<void()> windows_up_to_date) {
  return std::make_unique<TMessageDialogResponder>(std::move(windows_up_to_date));
}

std::unique_ptr<TFileChooserResponder> MakeFileChooserResponder(std::function<void()> windows_up_to_date) {
  return std::make_unique<TFileChooserDialogResponder>(std::move(windows_up_to_date));
}

}  // namespace qm::platform::gtk
