// Conversion of stored report texts into their XML elements.
#include "crashreport/report/xmllog_convert.h"

#include <algorithm>
#include <vector>

#include "crashreport/capture/cipher_tea.h"
#include "crashreport/capture/debuginfo_names.h"
#include "crashreport/capture/utils_text.h"
#include "crashreport/report/base64.h"
#include "crashreport/report/logfile_log.h"
#include "crashreport/report/logfile_text.h"
#include "crashreport/report/xmllog_item.h"
#include "crashreport/report/xmllog_sections.h"

namespace qm::crashreport {
namespace {

using TCells = std::vector<std::string>;

// Text from a 1-based position, at most count characters, as far as the
// line reaches.
std::string Columns(std::string_view line, std::size_t first, std::size_t count) {
  // Position 0 would wrap around in first - 1, and a start beyond the end would make substr throw;
  // both give an empty string. From "ABCDEF", position 3 with count 2 gives "CD", and position 5
  // with count 10 gives "EF".
  if (first == 0 || first > line.size()) return {};
  return std::string(line.substr(first - 1, count));
}

TCells SplitCells(std::string_view row, char separator) {
  TCells cells;
  SplitByCharSetTrimmed(MakeCharSet(std::string(1, separator)), row, cells);
  return cells;
}

// A row with too few cells reads as empty cells and not out of bounds. The result is a reference,
// so the cells must outlive its use.
const std::string& Cell(const TCells& cells, std::size_t index) {
  static const std::string empty;
  return index < cells.size() ? cells[index] : empty;
}

// The body rows of a table section: between the header rule and the
// closing rule, thread rules left out.
std::vector<std::string> TableRows(std::string_view section) {
  const std::vector<std::string> lines = SplitLines(section);
  std::vector<std::string> rows;
  // Skips three lines at the top and one at the bottom: of seven lines, indexes 3 to 5 are looked
  // at. Writing i + 1 < size() avoids the wrap that size() - 1 would have for an empty section;
  // four lines or fewer give no rows.
  for (std::size_t i = 3; i + 1 < lines.size(); ++i)
    if (!lines[i].starts_with("|-")) rows.push_back(lines[i]);
  return rows;
}

// Undoes the stored form of a multi-line value: "." placeholders empty,
// ":_" back to ": ".
std::string FinishLineValue(std::string_view value) {
  // The stored form exists because GeneralToXML takes an empty line as the end of a group and ": "
  // as the start of a new item. A value stored as the lines "one", "." and "a:_b" comes back as
  // "one", an empty line and "a: b". It must be undone after the items are split, not before.
  std::vector<std::string> lines = SplitLines(ReplaceAll(value, ":_", ": "));
  for (std::string& line : lines)
    if (line == ".") line.clear();
  return JoinLinesSeparated(lines);
}

// One "Line" of the General element waiting for its continuation lines.
struct TPendingItem {
  // Points into the tree built by GeneralToXML and owns nothing; null means that no item is open.
  TXMLItem* Line = nullptr;
  std::string Value;

  // Adds the value last, after ID and Label, since its end is known only when the next item, an
  // empty line or the end of the section is met. A second call in a row does nothing because Line
  // is null by then.
  void Finish() {
    if (Line != nullptr) Line->AddField("Value", FinishLineValue(Value));
    Line = nullptr;
    Value.clear();
  }
};

// Reads the part of the caption after its first colon. "Thread: ID=12; Priority=0; [Main]" gives
// ID "12", Priority "0", no Class, and MainThread "True". A caption without a colon gives just
// MainThread "False".
void AddThreadFields(TXMLItem& thread, const std::string& caption) {
  const std::size_t colon = caption.find(':');
  const TCells fields =
      colon == std::string::npos ? TCells{} : SplitCells(std::string_view(caption).substr(colon + 1), ';');
  // The main-thread mark is the field in square brackets. Captions written
  // without the thread's class would otherwise have it read as the class.
  TCells positional;
  bool mainThread = false;
  for (const std::string& field : fields) {
    if (field.starts_with("[") && field.find(']') != std::string::npos)
      mainThread = true;
    else
      positional.push_back(field);
  }
  static constexpr const char* kNames[] = {"ID", "Priority", "Class"};
  // Names go by position, not by the word before "=", which is why the bracketed mark had to be
  // taken out first. Fields after the third are dropped.
  for (std::size_t i = 0; i < positional.size() && i < 3; ++i)
    thread.AddField(kNames[i], FieldValueAfterEquals(positional[i]));
  thread.AddField("MainThread", mainThread ? "True" : "False");
}

// The key is not an argument of the decryption, so it has to be set before each call. The bytes
// are decrypted in place. A wrong password is not reported here; it shows up as odd characters,
// which ReadableNames tests for.
std::string DecryptName(std::string_view encoded, const std::string& password) {
  std::string bytes = Base64DecodeString(encoded);
  TEASetKeyFromPassword(password);
  TEADecryptCBC(reinterpret_cast<const uint8_t*>(bytes.data()), reinterpret_cast<uint8_t*>(bytes.data()),
                bytes.size());
  return bytes;
}

struct TStackNames {
  std::string Unit, Class, Procedure;
};

// Scrambled unit, class and procedure names ("?" + language mark + base64
// for the unit, "?" + base64 for the others) in clear; the cells as written
// when the password does not give identifier characters.
TStackNames ReadableNames(const TCells& cells, const std::string& password) {
  TStackNames written{Cell(cells, 2), Cell(cells, 3), Cell(cells, 4)};
  // The unit cell decides for the whole row: unless it starts with "?" and has a language mark
  // after it, or when there is no password, the three cells are returned as written. The length
  // test also protects the substr(2) and the [1] below.
  if (!written.Unit.starts_with("?") || written.Unit.size() < 2 || password.empty()) return written;
  TStackNames clear;
  clear.Unit = DecryptName(std::string_view(written.Unit).substr(2), password);
  if (clear.Unit.find('.') == std::string::npos) clear.Unit += SourceExtensionOfLanguageMark(written.Unit[1]);
  const std::string procedure =
      written.Procedure.empty() ? std::string() : DecryptName(std::string_view(written.Procedure).substr(1), password);
  // The decrypted procedure may carry its class in front, and then the class cell is not looked
  // at. "TForm.Click" gives class "TForm" and procedure "Click"; the first dot splits, so "A.B.C"
  // gives "A" and "B.C".
  const std::size_t dot = procedure.find('.');
  if (dot != std::string::npos) {
    clear.Class = procedure.substr(0, dot);
    clear.Procedure = procedure.substr(dot + 1);
  } else {
    clear.Procedure = procedure;
    if (!written.Class.empty()) clear.Class = DecryptName(std::string_view(written.Class).substr(1), password);
  }
  // One unreadable name rejects the set, so clear and scrambled names are not mixed in a row. An
  // empty class or procedure passes the test and does not count as unreadable.
  if (!IsIdentifierText(clear.Unit) || !IsIdentifierText(clear.Class) || !IsIdentifierText(clear.Procedure))
    return written;
  return clear;
}

void AddStackLine(TXMLItem& thread, const TCells& cells, const std::string& password) {
  TStackNames names = ReadableNames(cells, password);
  // A leading "@" is turned into "_" in the procedure name; the unit and the class keep theirs.
  if (names.Procedure.starts_with("@")) names.Procedure[0] = '_';
  const std::string& lineCell = Cell(cells, 5);
  // The cell may hold a line number followed by an offset in brackets: "123[4]" gives Number "123"
  // and Offset "4". Without a bracket the whole cell is the number.
  const std::size_t bracket = lineCell.find('[');
  TXMLItem& line = thread.AddItem("Line");
  line.AddField("Address", Cell(cells, 0));
  line.AddField("Module", Cell(cells, 1));
  line.AddField("Unit", names.Unit);
  line.AddField("Class", names.Class);
  line.AddField("Procedure", names.Procedure);
  if (bracket == std::string::npos) {
    line.AddField("Number", lineCell);
    line.AddField("Offset", "");
  } else {
    line.AddField("Number", lineCell.substr(0, bracket));
    const std::string after = lineCell.substr(bracket + 1);
    // Cuts off the closing bracket. The test for empty covers a cell that ends in "[", where
    // size() - 1 would wrap around.
    line.AddField("Offset", after.empty() ? after : after.substr(0, after.size() - 1));
  }
}

// Pairs field i with cell i. Missing cells become empty fields and surplus cells are dropped, so
// the order of the names must match the table's columns.
void AddRowElement(TXMLItem& parent, const char* name, const std::vector<const char*>& fields,
                   const TCells& cells) {
  TXMLItem& element = parent.AddItem(name);
  for (std::size_t i = 0; i < fields.size(); ++i) element.AddField(fields[i], Cell(cells, i));
}

bool IsOlderThanFive(std::string_view report) { return IsVersionOlderThan(ReportVersion(report), "5.0"); }

}  // namespace

// The first "=" counts, so "a=b=c" gives "b=c"; text without one is returned whole.
std::string FieldValueAfterEquals(std::string_view text) {
  const std::size_t equals = text.find('=');
  return std::string(equals == std::string_view::npos ? text : text.substr(equals + 1));
}

// Empty text passes, which ReadableNames relies on for rows without a class.
bool IsIdentifierText(std::string_view text) {
  for (const char c : text) {
    const bool ok = c == '.' || c == '@' || c == '_' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
                    (c >= 'a' && c <= 'z');
    if (!ok) return false;
  }
  return true;
}

// A small state machine over the section's lines: a header line opens a group, the following lines
// are items or continuations of the last item, and an empty line closes the group and makes the
// next line a header. The first two lines are skipped, and a shorter section gives an element
// without groups.
std::string GeneralToXML(std::string_view report) {
  TXMLItem general("General");
  const std::vector<std::string> lines = SplitLines(GeneralSectionText(report));
  TXMLItem* group = nullptr;
  bool groupHasID = false;
  std::string caption;
  TPendingItem pending;
  bool expectingHeader = true;
  for (std::size_t i = 2; i < lines.size(); ++i) {
    if (expectingHeader) {
      group = &general.AddItem("Group");
      groupHasID = false;
      // Drops the last character of the header line; the test for empty keeps size() - 1 from
      // wrapping around.
      caption = lines[i].empty() ? std::string() : lines[i].substr(0, lines[i].size() - 1);
      ++i;  // the rule
      expectingHeader = false;
      continue;
    }
    const std::string line = Trim(lines[i]);
    if (line.empty()) {
      pending.Finish();
      expectingHeader = true;
      continue;
    }
    // The first ": " ends the label, so later ones stay in the value: "1.2 Name: x: y" has the
    // value "x: y". Since the line was trimmed, an item with an empty value ends in a bare colon,
    // which the second case catches.
    const std::size_t colonBlank = line.find(": ");
    const std::size_t colon = colonBlank != std::string::npos ? colonBlank
                              : line.ends_with(':')          ? line.size() - 1
                                                             : std::string::npos;
    // A line with neither form of colon continues the open item's value on a new line. Before the
    // first item of a group there is nothing to continue, and the line is dropped.
    if (colon == std::string::npos) {
      if (pending.Line != nullptr) pending.Value += std::string(kCRLF) + line;
      continue;
    }
    pending.Finish();
    // The item number ends at the first blank or at the colon, whichever comes first. In "1.2
    // Name: x" the blank is at 3 and the colon at 8, so the ID is "1.2" and the label is the four
    // characters from 4 on. For "1.2:" both limits are 3 and the label is empty.
    const std::size_t blank = std::min(line.find(' '), colon);
    const std::string itemID = line.substr(0, blank);
    // The group takes its ID from its first item, the part before the dot: "2.3" gives "2". A
    // group without items gets neither ID nor Label.
    if (!groupHasID) {
      group->AddField("ID", itemID.substr(0, itemID.find('.')));
      group->AddField("Label", caption);
      groupHasID = true;
    }
    pending.Line = &group->AddItem("Line");
    pending.Line->AddField("ID", itemID);
    pending.Line->AddField("Label", blank < colon ? Trim(line.substr(blank + 1, colon - blank - 1)) : "");
    // With a colon at the very end, colon + 2 is one past the size and substr would throw, hence
    // the test.
    pending.Value = colon + 2 <= line.size() ? line.substr(colon + 2) : std::string();
  }
  // The section may end without an empty line, and the last item would then lose its value.
  pending.Finish();
  return general.XMLText();
}

// Rows are told apart by their cells: six or more make a stack line, fewer make a thread caption,
// and fewer with an empty first cell announce a new thread. Captions A and B, an empty row, then C
// give ExceptionThread A with CallingThread B inside it, and RunningThread C beside them.
std::string CallStackToXML(std::string_view report, const std::string& password) {
  TXMLItem callStack("CallStack");
  TXMLItem* current = nullptr;
  // Gives the stack lines of an older report a thread element to go into even when no caption
  // precedes them.
  if (IsOlderThanFive(report)) current = &callStack.AddItem("ExceptionThread");
  bool newThread = true;
  bool firstThread = true;
  for (const std::string& row : TableRows(CallStackSectionText(report))) {
    const TCells cells = SplitCells(row, '|');
    if (cells.size() < 6 && Cell(cells, 0).empty()) {
      newThread = true;
    } else if (cells.size() < 6) {
      TXMLItem* thread;
      if (newThread || current == nullptr) {
        thread = &callStack.AddItem(firstThread ? "ExceptionThread" : "RunningThread");
        firstThread = false;
        newThread = false;
      } else {
        // A caption with no empty row before it belongs to the thread above. As current then moves
        // to the new element, a further caption nests one level deeper, and the following stack
        // lines go to the innermost one.
        thread = &current->AddItem("CallingThread");
      }
      AddThreadFields(*thread, cells[0]);
      current = thread;
    } else {
      AddStackLine(current != nullptr ? *current : callStack, cells, password);
    }
  }
  return callStack.XMLText();
}

std::string ModulesToXML(std::string_view report) {
  TXMLItem modules("Modules");
  for (const std::string& row : TableRows(ModulesSectionText(report))) {
    const TCells cells = SplitCells(row, '|');
    // Rows of six cells have no Modified column. Reading them with the longer list would put the
    // path under Modified and leave Path empty.
    if (cells.size() >= 7)
      AddRowElement(modules, "Module", {"Handle", "Name", "Description", "Version", "Size", "Modified", "Path"},
                    cells);
    else
      AddRowElement(modules, "Module", {"Handle", "Name", "Description", "Version", "Size", "Path"}, cells);
  }
  return modules.XMLText();
}

std::string ProcessesToXML(std::string_view report) {
  TXMLItem processes("Processes");
  for (const std::string& row : TableRows(ProcessesSectionText(report)))
    AddRowElement(processes, "Process",
                  {"ID", "Name", "Description", "Version", "Memory", "Priority", "Threads", "Path"},
                  SplitCells(row, '|'));
  return processes.XMLText();
}

std::string AssemblerToXML(std::string_view report) {
  TXMLItem assembler("Assembler");
  for (const std::string& text : SplitLines(AssemblerSectionText(report))) {
    const std::string line = Trim(text);
    TXMLItem& element = assembler.AddItem("Line");
    // A line that starts with a semicolon has no address or command; without this case its text
    // would be cut up by columns.
    if (line.starts_with(";")) {
      element.AddField("Address", "");
      element.AddField("Command", "");
      element.AddField("Comment", line.substr(1));
      continue;
    }
    // Eight characters of address, two of gap, then the command from column 11. "00401000  ret ;
    // done" gives Address "00401000", Command "ret " and Comment " done", blanks kept. Without a
    // semicolon the whole rest is the command.
    const std::string command = Columns(line, 11, std::string::npos);
    const std::size_t semicolon = command.find(';');
    element.AddField("Address", line.substr(0, 8));
    element.AddField("Command", command.substr(0, semicolon));
    element.AddField("Comment", semicolon == std::string::npos ? std::string() : command.substr(semicolon + 1));
  }
  return assembler.XMLText();
}

std::string CPUToXML(std::string_view report) {
  TXMLItem cpu("CPU");
  const std::string section = CPUSectionText(report);
  if (!IsBlankText(section)) {
    const std::vector<std::string> lines = SplitLines(section);
    // Takes 1-based line numbers and gives an empty line past the end, so a section that is cut
    // short yields empty fields.
    auto line = [&lines](std::size_t number) -> std::string_view {
      return number <= lines.size() ? std::string_view(lines[number - 1]) : std::string_view();
    };
    // The columns follow the width of an address: 8 digits in the section
    // of 32-bit code, 16 in that of 64-bit code.
    const bool wide = section.find("RAX") != std::string::npos;
    const std::size_t digits = wide ? 16 : 8;
    const std::size_t gap = 3;
    TXMLItem& registers = cpu.AddItem("Registers");
    static constexpr const char* kRegisters32[] = {"EAX", "EBX", "ECX", "EDX", "EDI", "ESI", "ESP", "EIP"};
    static constexpr const char* kRegisters64[] = {"RAX", "RBX", "RCX", "RDX", "RDI", "RSI", "RSP", "RIP"};
    // Column of the right-hand register's value: 22 with 8 digits, 30 with 16.
    const std::size_t rightRegister = 5 + digits + gap + 5 + 1;
    for (std::size_t i = 0; i < 8; ++i) {
      const std::string value = Columns(line(3 + i % 4), i < 4 ? 6 : rightRegister, digits);
      if (!value.starts_with("????")) registers.AddField(wide ? kRegisters64[i] : kRegisters32[i], value);
    }
    // Each column is derived from the one before it. With 8 digits they are 11, 22, 32 and 81;
    // with 16 digits 19, 38, 56 and 105. A change to one gap shifts the columns after it.
    const std::size_t stackValue = digits + 3;
    const std::size_t memoryAddress = stackValue + digits + gap;
    const std::size_t memoryBytes = memoryAddress + digits + 2;
    const std::size_t memoryChars = memoryBytes + 48 + 1;
    TXMLItem& stack = cpu.AddItem("Stack");
    for (std::size_t number = 10; number <= lines.size(); ++number) {
      TXMLItem& entry = stack.AddItem("Line");
      entry.AddField("Address", Columns(line(number), 1, digits));
      entry.AddField("Value", Columns(line(number), stackValue, digits));
    }
    TXMLItem& dump = cpu.AddItem("MemoryDump");
    for (std::size_t number = 10; number <= lines.size(); ++number) {
      TXMLItem& entry = dump.AddItem("Line");
      entry.AddField("Address", Columns(line(number), memoryAddress, digits));
      // 47 characters hold 16 two-digit bytes with 15 blanks between them, matching the 16
      // characters read next.
      entry.AddField("Bytes", Columns(line(number), memoryBytes, 47));
      entry.AddField("Chars", Columns(line(number), memoryChars, 16));
    }
  }
  return cpu.XMLText();
}

// For reports of version 5.0 or later the result is an empty string, which adds no element at all
// to ReportToXML's text.
std::string ReproduceToXML(std::string_view report) {
  if (!IsOlderThanFive(report)) return {};
  TXMLItem reproduce("HoToReproduce");
  reproduce.AddField("Text", ReproduceSectionText(report));
  return reproduce.XMLText();
}

// The password matters to the call stack alone, where names may be scrambled. The other sections
// are converted as stored, and one that has no rows still gives its element.
std::string ReportToXML(std::string_view report, const std::string& password) {
  const std::string text = "<Log Version=\"" + XMLEscape(ReportVersion(report)) + "\">\r\n" +
                           GeneralToXML(report) + CallStackToXML(report, password) + ModulesToXML(report) +
                           ProcessesToXML(report) + AssemblerToXML(report) + CPUToXML(report) +
                           ReproduceToXML(report) + "</Log>";
  return IndentInnerLines(text);
}

std::string LogFileXML(const TLogFile& log) {
  std::string text = "<Doc>\r\n";
  // Each report is read with the log's own password. A log without reports gives a Doc element
  // with nothing in it.
  for (int32_t i = 0; i < log.Count(); ++i) text += ReportToXML(log.Report(i), log.Password());
  text += "</Doc>";
  return IndentInnerLines(text);
}

}  // namespace qm::crashreport
