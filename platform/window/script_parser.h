// The script a run without a person follows ($QM_SCRIPT): one action a
// line, "#" starting a comment line. Words are separated by blanks; a word
// in double quotes may hold blanks (\" and \\ inside). The verbs:
//
//   command N                    the main form's menu command N
//   post MSG W L                 a message posted to the main form
//   set FORM.CONTROL TEXT        the control's text (the rest of the line)
//   check FORM.CONTROL 0|1       a check box clicked to that state
//   click FORM.CONTROL           a button, check box or menu item clicked
//   panel FORM.CONTROL N         panel N of a status bar clicked (from 0)
//   key VK [shift] [ctrl] [alt]  a key pressed on the active form (VK a
//                                number or a key name such as F5 or Enter)
//   select FORM.CONTROL I        item I of a list, combo box, radio group
//                                or page control chosen
//   grid PAGE select C R [C2 R2] the cells of the grid on that page chosen
//   page CAPTION                 the page of that tab turned to
//   choose N                     item N of the active form's list
//                                double-clicked
//   drop FILE                    a file dropped on the main form
//   snapshot [FORM] FILE.png     a picture of the active (or named) form
//   wait-idle                    one idle moment let pass, and on a screen
//                                its windows settled (nothing sliding or
//                                fading)
//   expect REGEX                 the transcript so far must match (a
//                                regular expression of script_pattern.h)
//   quit                         the main form closed
//
// FORM is a form's class name (TFormStartWizardK) or its Name; CONTROL a
// control's Name, else CLASS#N (the N-th control of that class on the
// form, from 1), else its caption.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window/keys.h"
#include "platform/window/script_pattern.h"

namespace qm::platform {

enum class TScriptVerb : uint8_t {
  Command, Post, Set, TypeIn, Check, Click, Key, Select, Grid, Page, Choose, Drop, Snapshot, WaitIdle, Expect, Quit,
  Panel
};

struct TScriptAction {
  int line = 0;
  TScriptVerb verb = TScriptVerb::WaitIdle;
  // The line as written, for the transcript.
  std::string source;
  // The form of FORM.CONTROL, a snapshot's form, or empty.
  std::string form;
  // The control of FORM.CONTROL, the grid's page or the page's caption.
  std::string control;
  // The text to set, the file to drop or snap, the expected pattern.
  std::string text;
  // command N; post MSG W L; check 0|1; select I; grid C R [C2 R2];
  // choose N; key VK; panel N. Each within what its verb takes.
  std::vector<int64_t> numbers;
  // An expect line's compiled pattern.
  std::shared_ptr<const TScriptPattern> pattern;
  TShiftState shift = 0;
};

struct TScriptParse {
  std::vector<TScriptAction> actions;
  // One a bad line, each naming the script and the line.
  std::vector<std::string> errors;
};

TScriptParse ParseScript(std::string_view text, const std::string& script_label);

}  // namespace qm::platform
