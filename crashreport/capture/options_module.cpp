// A module's options: construction, defaults, copying, publishing, the
// customized texts and the rule-bearing setters.
#include "crashreport/capture/options_module.h"

#include "crashreport/capture/utils_variables.h"

namespace qm::crashreport {

// Builds a module's default options and applies changes so that each operation publishes at most
// once when it ends. Bulk operations hold a TSharedUpdate, which keeps OptionsChanged silent until
// its destructor runs; single setters store and call it directly.
std::string DefaultHTMLLayout() {
  return "<html>\r\n"
         "  <head>\r\n"
         "  </head>\r\n"
         "  <body TopMargin=10 LeftMargin=10>\r\n"
         "    <table width=\"100%\" border=\"0\">\r\n"
         "      <tr>\r\n"
         "        <td nowrap>\r\n"
         "          <font face=\"Lucida Console, Courier\" size=\"2\">\r\n"
         "            <%HTML_TAG%>\r\n"
         "          </font>\r\n"
         "        </td>\r\n"
         "      </tr>\r\n"
         "    </table>\r\n"
         "  </body>\r\n"
         "</html>";
}

TCrashModuleOptions::TCrashModuleOptions(std::string_view moduleName)
    : fModuleName(moduleName),
      fModuleHandle(ModuleHandleOfName(moduleName)),
      fFilters(std::make_unique<TCrashExceptionsFilters>(this)) {
  // The defaults are those of a fresh TModuleOptionsValues; publish them once.
  TCrashModuleOptions::SetToDefaultOptions();
}

TCrashModuleOptions::~TCrashModuleOptions() {
  // Emptying the filter list must not publish a half-destroyed object.
  BeginSharedUpdate();
}

void TCrashModuleOptions::SetToDefaultOptions() {
  TSharedUpdate update(*this);
  fValues = TModuleOptionsValues{};
  fFilters->Clear();
  fActive = true;
}

void TCrashModuleOptions::Assign(const TCrashModuleOptions* source) {
  if (source == nullptr) throw EConvertError("Impossible to assign nil as TCrashModuleOptions.");
  // Self-assignment ends here, before the filter list would be assigned to itself and without
  // publishing.
  if (source == this) return;
  TSharedUpdate update(*this);
  fFilters->Assign(*source->fFilters);
  // The old flag is put back after the bulk copy so that SetFreezeActivate sees a real change.
  // With own false and source true, a plain copy would make both equal, and the run-time override
  // would not start the watchdog.
  const bool ownFreezeActivate = fValues.FreezeActivate;
  fValues = source->fValues;
  fValues.FreezeActivate = ownFreezeActivate;
  SetErrorsNumberToSave(source->fValues.ErrorsNumberToSave);
  SetFreezeActivate(source->fValues.FreezeActivate);
  fForcedTerminateBtnOperation = source->fForcedTerminateBtnOperation;
  SetPreBuildEvent(source->fPreBuildEvent);
  SetPostSuccessfulBuildEvent(source->fPostSuccessfulBuildEvent);
  SetPostFailureBuildEvent(source->fPostFailureBuildEvent);
}

void TCrashModuleOptions::OptionsChanged() {
  // A counter rather than a flag, so nested updates stay silent until the outermost one ends.
  if (fSharedData > 0) return;
  static const TModuleHandle libraryModule = LibraryModuleHandle();
  // The zero check keeps a module whose handle is 0 from matching a library handle that is also 0.
  if (fModuleHandle != 0 && fModuleHandle == libraryModule) StoreSharedData();
}

const std::string& TCrashModuleOptions::GetCustomizedTexts(TMessageType index) const {
  return fValues.CustomizedTexts[MessageTypeIndex(index)];
}

void TCrashModuleOptions::SetCustomizedTexts(TMessageType index, std::string value) {
  fValues.CustomizedTexts[MessageTypeIndex(index)] = std::move(value);
  OptionsChanged();
}

std::string TCrashModuleOptions::GetExpandedCustomizedText(TMessageType index) const {
  return ExpandVariables(GetCustomizedTexts(index));
}

void TCrashModuleOptions::SetActive(bool value) { StoreActive(value); }

void TCrashModuleOptions::SetFreezeActivate(bool value) { StoreFreezeActivate(value); }

void TCrashModuleOptions::SetExceptionsFilters(std::unique_ptr<TCrashExceptionsFilters> filters) {
  // Null is replaced by an empty list, so the reference that ExceptionsFilters returns has an
  // object behind it.
  if (!filters) filters = std::make_unique<TCrashExceptionsFilters>(this);
  filters->SetOwner(this);
  fFilters = std::move(filters);
  OptionsChanged();
}

void TCrashModuleOptions::SetTerminateBtnOperation(TTerminateBtnOperation value) {
  fValues.TerminateBtnOperation = value;
  if (fForcedTerminateBtnOperation != TTerminateBtnOperation::tbNone)
    fForcedTerminateBtnOperation = value;
  OptionsChanged();
}

void TCrashModuleOptions::SetForcedTerminateBtnOperation(TTerminateBtnOperation value) {
  // Passing tbNone ends the forcing but also sets the plain operation to tbNone; the earlier plain
  // value is not restored.
  fForcedTerminateBtnOperation = value;
  fValues.TerminateBtnOperation = value;
  OptionsChanged();
}

}  // namespace qm::crashreport
