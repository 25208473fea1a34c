// The three tracker dialogues (see tracker_post.h).
#include "crashreport/report/tracker_post.h"

#include <stdexcept>

#include "crashreport/capture/utils_text.h"
#include "crashreport/report/http_form_scan.h"

namespace qm::crashreport {

namespace {

// Drives a web bug tracker through its HTML forms: log in, search for the bug, then insert a new
// one or update the one found. PostBugReport builds one TDialogue, which owns the connection for
// the whole exchange, and passes it to the function for the tracker kind. A step sets a request,
// adds fields and calls Send; later steps take ids, tokens and lists from the page that came back,
// so their order matters. The first step that fails decides the TSendResult.
constexpr const char* kQuote = "\"";

// One dialogue on one connection, with the request helpers every tracker
// uses.
class TDialogue {
 public:
  // Post and Response are kept as references, so both must outlive the dialogue.
  TDialogue(const TTrackerConnectionFactory& Connect, const TBugPost& Post, THTTPResponse& Response)
      : fConnection(Connect(Post.BaseURL, Post.ProxyURL)), fPost(Post), fResponse(Response) {
    // Throwing from the constructor means that the destructor does not run, so Disconnect is never
    // called on a null connection.
    if (!fConnection) throw std::runtime_error("No connection to the bug tracker.");
  }
  // Runs on each return path of the tracker functions and when an exception passes through, so
  // they can return early without closing anything.
  ~TDialogue() { fConnection->Disconnect(); }
  TDialogue(const TDialogue&) = delete;
  TDialogue& operator=(const TDialogue&) = delete;

  THTTPConnectionBase& C() { return *fConnection; }
  const TBugPost& Post() const { return fPost; }
  // This is the page of the last reply, so ids and tokens have to be read before the next Send.
  const std::string& Page() const { return fConnection->LastResponse().HTML; }

  // The final insert or modify request updates the send state.
  bool Send(bool Final = false) { return fConnection->SendRequest(fResponse, Final); }
  // The parameter Page hides the method of the same name here. Callers pass an empty string for
  // the part they do not want checked.
  bool PageContains(const std::string& Page, const std::string& Text) const {
    return fConnection->IsSuccessfulSend(Page, Text, "");
  }
  bool ReplyLacks(const std::string& Text) const { return fConnection->IsSuccessfulSend("", "", Text); }
  // Both sides are put in upper case, so markup matches however the tracker writes its tags.
  bool ContainsCaseless(const std::string& Text) const {
    return UpperCaseAscii(Page()).find(UpperCaseAscii(Text)) != std::string::npos;
  }

  // A tracker data line by its name ("name=value", among the last four).
  std::string DataLine(const std::string& Name) const {
    const std::vector<std::string>& fields = fPost.CustomFields;
    // Only the last four entries count, where AddTrackerCustomFields puts its lines, so an earlier
    // custom field of the same name is not picked up. Six fields start the search at index 2,
    // three at index 0. The "=" is part of the match, so CL_OS does not find CL_OSType.
    for (size_t i = fields.size() >= 4 ? fields.size() - 4 : 0; i < fields.size(); ++i)
      if (fields[i].starts_with(Name + "=")) return fields[i].substr(Name.size() + 1);
    // A missing line and a line with an empty value look the same to the caller.
    return {};
  }
  // For the trackers that get the steps to reproduce inside the bug text; PostToPhpTracker sends
  // them in a field of their own.
  std::string TextWithReproduce() const {
    return THTTPConnectionBase::AddOptionalField(fPost.BugText, DataLine("CL_ReproduceText"));
  }
  // Takes names only; a value that comes from the report goes through AddField instead.
  void Values(std::initializer_list<const char*> Names) {
    for (const char* name : Names) C().AddFieldValue(name);
  }
  void DefaultLists(std::initializer_list<const char*> Names) {
    for (const char* name : Names) C().AddFieldByDefaultList(name);
  }

 private:
  std::unique_ptr<THTTPConnectionBase> fConnection;
  const TBugPost& fPost;
  THTTPResponse& fResponse;
};

// Selects the project, if needed, before the search. The operating system fields and the steps to
// reproduce come from the data lines at the end of CustomFields.
TSendResult PostToPhpTracker(TDialogue& d) {
  const TBugPost& p = d.Post();
  THTTPConnectionBase& c = d.C();
  c.SetSendState(TSendState::ssLogin, 0);
  c.SetRequest("login.php", TRequestMethod::rmPOST);
  c.AddField("return", "login_select_proj_page.php");
  c.AddField("username", p.UserName);
  c.AddField("password", p.Password);
  // Two pages prove a good login: the project selection with its project_id list, or the view page
  // with a link to the report form.
  if (!d.Send() || !(d.PageContains("login_select_proj_page.php", "name=" + Quoted("project_id")) ||
                     d.PageContains("my_view_page.php", "bug_report_page.php" + std::string(kQuote) + ">")))
    return TSendResult::srInvalidLogin;

  c.SetSendState(TSendState::ssSelectProject, 0);
  const std::string projectList = "<select name=" + Quoted("project_id");
  // Skipped when the login led straight to the view page and that page has no project list.
  if (!(d.PageContains("my_view_page.php", "") && d.ReplyLacks(projectList))) {
    c.SetRequest("set_project.php", TRequestMethod::rmPOST);
    c.AddFieldByListTitle("project_id", p.ProjectName);
    if (!d.Send()) return TSendResult::srInvalidSelection;
    // The name has to follow a ">" or a space, so project "Core" is not confirmed by an option
    // "MyCore". A reply without the project list is accepted too.
    if (!(d.PageContains("my_view_page.php", ">" + p.ProjectName + "</option>") ||
          d.PageContains("my_view_page.php", " " + p.ProjectName + "</option>") || d.ReplyLacks(projectList)))
      return TSendResult::srInvalidSelection;
  }

  c.SetSendState(TSendState::ssSearching, 0);
  c.SetRequest("view_all_set.php?f=3", TRequestMethod::rmPOST);
  c.AddField("type", "1");
  c.AddField("page_number", "1");
  c.AddField("view_type", "simple");
  c.AddBugSearchField("search", p.Version, p.BugType, p.BugID);
  // Either marker proves only that the list page came back; whether it holds a bug is decided
  // next.
  if (!d.Send() || !(d.PageContains("view_all_bug_page.php", "name=" + Quoted("reset_query_button")) ||
                     d.PageContains("view_all_bug_page.php", "name=" + Quoted("source_query_id"))))
    return TSendResult::srInvalidSearch;

  // A new bug is inserted only when both kinds of edit link are missing; one of either kind leads
  // to the modify path.
  if (d.ReplyLacks("bug_update_page.php?bug_id=") && d.ReplyLacks("bug_update_advanced_page.php?bug_id=")) {
    // The blank form is fetched before the insert and must offer a file input, even when there is
    // no file to attach.
    c.SetRequest("bug_report_advanced_page.php", TRequestMethod::rmGET);
    if (!d.Send() || !d.PageContains("", "name=" + Quoted("file") + " type=" + Quoted("file")))
      return TSendResult::srInvalidInsert;
    c.SetRequest("bug_report.php", TRequestMethod::rmBinaryPOST);
    d.Values({"m_id", "project_id"});
    c.AddFieldByListTitle("handler_id", p.AssignTo);
    c.AddFieldByListTitle("category", p.Category);
    c.AddField("reproducibility", "10");
    d.DefaultLists({"severity", "priority"});
    d.Values({"platform"});
    c.AddField("os", d.DataLine("CL_OSType"));
    c.AddField("os_build", d.DataLine("CL_OSBuild"));
    c.AddField("build", p.Version);
    c.AddBugSummaryField("summary", p.Version, p.BugType, p.BugID);
    c.AddField("description", p.BugText);
    c.AddField("steps_to_reproduce", d.DataLine("CL_ReproduceText"));
    c.AddField("additional_info", "");
    c.AddField("view_state", "10");
    d.Values({"report_stay", "bug_report_token"});
    // The category goes out under this name as well as under "category" above.
    c.AddFieldByListTitle("category_id", p.Category);
    c.AddCustomFields(p.CustomFields);
    if (!p.AttachedFile.empty()) c.AddFile("file", p.AttachedFile);
    return d.Send(true) && d.PageContains("bug_report.php", "href=" + std::string(kQuote) + "view.php?id=")
               ? TSendResult::srOK
               : TSendResult::srInvalidInsert;
  }

  c.SetSendState(TSendState::ssModifying, 0);
  // Read from the search result before the next Send replaces that page. The advanced link is
  // tried only when the plain one gives nothing.
  std::string bug = TokenAfterMarker(d.Page(), "bug_update_page.php?bug_id=", 1);
  if (bug.empty()) bug = TokenAfterMarker(d.Page(), "bug_update_advanced_page.php?bug_id=", 1);
  c.SetRequest("bug_update_page.php", TRequestMethod::rmGET);
  c.AddField("bug_id", bug);
  if (!d.Send() || !d.PageContains("bug_update_page.php", "name=" + Quoted("severity")))
    return TSendResult::srInvalidModify;
  c.SetRequest("bug_update.php", TRequestMethod::rmPOST);
  // A false result ends the dialogue with srOK before the update is sent, so the bug stays as it
  // was.
  if (!c.AddIncrementedSummaryField("summary")) return TSendResult::srOK;
  std::string statusList;
  if (FindSelectList(d.Page(), "status", statusList)) {
    // A bug whose selected status is 80 or 90 is answered with srBugClosed and left untouched.
    // Without a status list the update goes ahead.
    const std::string status = SelectedOptionValue(statusList);
    if (status == "80" || status == "90") return TSendResult::srBugClosed;
  }
  c.AddField("bug_id", bug);
  d.Values({"update_mode"});
  d.DefaultLists({"category", "severity", "reproducibility", "reporter_id", "view_state", "handler_id", "priority"});
  c.AddFieldByDefaultList2("resolution");
  // BugText and the attachment are not sent on this path; the three text areas are added by name
  // alone.
  for (const char* area : {"description", "additional_information", "bugnote_text"}) c.AddFieldByTextArea(area);
  c.AddField("build", p.Version);
  d.Values({"bug_update_token"});
  d.DefaultLists({"category_id"});
  c.AddCustomFields(p.CustomFields);
  const std::string viewLink = "href=" + std::string(kQuote) + "view.php?id=";
  // The update may end on either page, but the reply must link to a bug in both cases.
  return d.Send(true) && (d.PageContains("bug_update.php", viewLink) || d.PageContains("view.php", viewLink))
             ? TSendResult::srOK
             : TSendResult::srInvalidModify;
}

// The "version" field: the program's version when the tracker lists it.
void AddCgiTrackerVersion(TDialogue& d) {
  // The whole option tag is compared, so version 1.2 is not found in a list that holds only 1.2.3.
  if (d.PageContains("", "<option value=" + Quoted(d.Post().Version) + ">"))
    d.C().AddField("version", d.Post().Version);
  else
    d.C().AddFieldByDefaultList("version");
}

// Logs in through the bug entry page and searches at once; the entry form is fetched only if a new
// bug is needed. An insert takes two POSTs, one for the bug and one for the attachment.
TSendResult PostToCgiTracker(TDialogue& d) {
  const TBugPost& p = d.Post();
  THTTPConnectionBase& c = d.C();
  c.SetSendState(TSendState::ssLogin, 0);
  c.SetRequest("enter_bug.cgi", TRequestMethod::rmPOST);
  c.AddField("project", p.ProjectName);
  c.AddField("Bugzilla_login", p.UserName);
  c.AddField("Bugzilla_password", p.Password);
  // Either form of the log-out link proves that the login worked.
  if (!d.Send() || !(d.PageContains("enter_bug.cgi", "relogin.cgi") ||
                     d.PageContains("enter_bug.cgi", "index.cgi?logout=1")))
    return TSendResult::srInvalidLogin;

  c.SetSendState(TSendState::ssSearching, 0);
  c.SetRequest("buglist.cgi", TRequestMethod::rmGET);
  c.AddField("query_format", "specific");
  c.AddField("order", "relevance desc");
  // Closed bugs have to be found as well, so that the modify path can answer srBugClosed instead
  // of a duplicate being inserted.
  c.AddField("bug_status", "__all__");
  c.AddField("product", p.ProjectName);
  c.AddField("component", p.Category);
  // The bug type is left empty here, unlike in the other two dialogues, so the search gets only
  // the version and the id.
  c.AddBugSearchField("content", p.Version, "", p.BugID);
  if (!d.Send() || !d.PageContains("buglist.cgi", "href=" + std::string(kQuote) + "query.cgi?"))
    return TSendResult::srInvalidSearch;

  // No link to a bug in the result means that nothing was found, so a new one is entered.
  if (d.ReplyLacks("show_bug.cgi?id=")) {
    c.SetSendState(TSendState::ssSelectProject, 0);
    c.SetRequest("enter_bug.cgi", TRequestMethod::rmGET);
    c.AddField("product", p.ProjectName);
    c.AddField("component", p.Category);
    if (!d.Send() || !d.PageContains("enter_bug.cgi", "action=" + Quoted("post_bug.cgi")))
      return TSendResult::srInvalidSelection;
    c.SetRequest("post_bug.cgi", TRequestMethod::rmPOST);
    d.Values({"product", "component"});
    AddCgiTrackerVersion(d);
    c.AddFieldByDefaultList("component");
    // Looks through the fields added so far, since either attempt above may have supplied a
    // component with a value.
    const bool hasComponent = [&] {
      for (const TFormField& field : c.Fields())
        if (field.Name == "component" && !field.Value.empty()) return true;
      return false;
    }();
    if (!hasComponent) {
      // The fallback is the first component named in the page's script: components[0] = "Core"
      // gives Core. If the closing quote is missing, substr takes the rest of the page; if the
      // marker is missing, no field is added.
      const std::string marker = "components[0] = " + std::string(kQuote);
      const size_t at = d.Page().find(marker);
      if (at != std::string::npos) {
        const size_t from = at + marker.size();
        c.AddField("component", d.Page().substr(from, d.Page().find('"', from) - from));
      }
    }
    d.DefaultLists({"rep_platform", "op_sys", "priority", "bug_severity", "target_milestone"});
    d.Values({"bug_status"});
    // Without an assignee the bug goes to the account that reports it.
    c.AddField("assigned_to", p.AssignTo.empty() ? p.UserName : p.AssignTo);
    d.Values({"qa_contact", "cc", "estimated_time", "deadline", "bug_file_loc"});
    c.AddBugSummaryField("short_desc", p.Version, p.BugType, p.BugID);
    c.AddField("comment", d.TextWithReproduce());
    d.Values({"keywords", "dependson", "blocked"});
    c.AddField("form_name", "enter_bug");
    d.DefaultLists({"bug_status"});
    c.AddCustomFields(p.CustomFields);
    // This Send is not marked final, because the attachment request below ends the insert.
    if (!d.Send() || !d.PageContains("post_bug.cgi", "show_bug.cgi?id=")) return TSendResult::srInvalidInsert;
    std::string bugID;
    // The attachment needs the number of the new bug, which is read from the reply to the insert.
    FindInputValue(d.Page(), "id", bugID);
    c.SetRequest("attachment.cgi", TRequestMethod::rmBinaryPOST);
    c.AddField("bugid", bugID);
    c.AddField("action", "insert");
    c.AddField("description", "FILE");
    c.AddField("contenttypemethod", "list");
    c.AddField("contenttypeselection", "application/octet-stream");
    c.AddField("contenttypeentry", "");
    for (const char* flag : {"flag_type-1", "flag_type-2", "flag_type-3", "flag_type-4"}) c.AddField(flag, "X");
    c.AddField("comment", "");
    if (!p.AttachedFile.empty()) c.AddFile("data", p.AttachedFile);
    return d.Send(true) && d.PageContains("attachment.cgi", "attachment.cgi") ? TSendResult::srOK
                                                                              : TSendResult::srInvalidInsert;
  }

  c.SetSendState(TSendState::ssModifying, 0);
  const std::string bug = TokenAfterMarker(d.Page(), "show_bug.cgi?id=", 1);
  c.SetRequest("show_bug.cgi", TRequestMethod::rmGET);
  c.AddField("id", bug);
  if (!d.Send()) return TSendResult::srInvalidModify;
  // The form is recognised by any one of five pieces of markup. The last is the loosest, as it
  // asks only for a link to a bug.
  const bool formFound =
      d.PageContains("show_bug.cgi", "name=" + Quoted("form_name")) ||
      d.PageContains("show_bug.cgi", "type=" + Quoted("hidden") + " id=" + Quoted("component")) ||
      d.PageContains("show_bug.cgi", "select id=" + Quoted("component") + " name=" + Quoted("component")) ||
      d.PageContains("show_bug.cgi", "<label for=" + Quoted("component") + " accesskey=" + kQuote) ||
      d.PageContains("show_bug.cgi", "show_bug.cgi?id=");
  if (!formFound) return TSendResult::srInvalidModify;
  c.SetRequest("process_bug.cgi", TRequestMethod::rmPOST);
  // As in PostToPhpTracker, false means srOK with nothing submitted.
  if (!c.AddIncrementedSummaryField("short_desc")) return TSendResult::srOK;
  // A page that offers to reopen the bug, or shows it as RESOLVED, belongs to a closed bug, which
  // is not updated.
  if (d.ContainsCaseless("value=" + Quoted("reopen")) || d.ContainsCaseless("value=" + Quoted("reopened")) ||
      d.ContainsCaseless("static_bug_status" + std::string(kQuote) + ">RESOLVED"))
    return TSendResult::srBugClosed;
  d.Values({"delta_ts", "longdesclength", "id", "token", "alias"});
  std::string fileLocation;
  if (FindInputValue(d.Page(), "bug_file_loc", fileLocation))
    c.AddField("bug_file_loc", fileLocation);
  else
    c.AddField("bug_file_loc", "");
  d.DefaultLists({"product", "component", "rep_platform", "op_sys"});
  AddCgiTrackerVersion(d);
  d.DefaultLists({"priority", "bug_severity", "target_milestone"});
  d.Values({"newcc", "cc", "qa_contact", "bug_file_loc", "status_whiteboard", "keywords"});
  c.AddField("flag_type-6", "X");
  d.Values({"requestee_type-6", "dependson", "blocked"});
  // The comment area is added by name alone; BugText goes out only with a new bug.
  c.AddFieldByTextArea("comment");
  c.AddField("knob", "none");
  c.AddFieldByDefaultList2("resolution");
  d.Values({"dup_id", "assigned_to", "form_name"});
  c.AddCustomFields(p.CustomFields);
  return d.Send(true) && d.PageContains("process_bug.cgi", "show_bug.cgi?id=") ? TSendResult::srOK
                                                                                : TSendResult::srInvalidModify;
}

// The multipart POST that submits a AspTracker bug form, with its action token.
void SubmitAspTrackerForm(TDialogue& d) {
  // Takes the text up to the next double quote, so sActionToken=ab12" gives ab12. The page must be
  // the bug form just fetched, so no other Send may come between. Without the marker the address
  // carries no token.
  const std::string token = [&] {
    const std::string marker = "sActionToken=";
    const size_t at = d.Page().find(marker);
    if (at == std::string::npos) return std::string();
    const size_t from = at + marker.size();
    return d.Page().substr(from, d.Page().find('"', from) - from);
  }();
  d.C().SetRequest(token.empty() ? "default.asp?pre=preSubmitBug" : "default.asp?pre=preSubmitBug&sActionToken=" + token,
                   TRequestMethod::rmBinaryPOST);
}

// Every request goes to default.asp and its fields choose the action, so the page name alone
// cannot tell one reply from another and the checks rely on text in the page.
TSendResult PostToAspTracker(TDialogue& d) {
  const TBugPost& p = d.Post();
  THTTPConnectionBase& c = d.C();
  c.SetSendState(TSendState::ssLogin, 0);
  c.SetRequest("default.asp", TRequestMethod::rmPOST);
  c.AddField("pre", "preLogon");
  c.AddField("dest", "");
  c.AddField("sPerson", p.UserName);
  c.AddField("sPassword", p.Password);
  c.AddField("fRememberPassword", "0");
  // The ID field is added only when the data line holds a value.
  if (const std::string trial = d.DataLine("TrackerTrialID"); !trial.empty()) c.AddField("ID", trial);
  if (!d.Send() || !d.PageContains("default.asp", "pre=preLogOff")) return TSendResult::srInvalidLogin;

  c.SetSendState(TSendState::ssSearching, 0);
  c.SetRequest("default.asp", TRequestMethod::rmGET);
  c.AddField("pre", "preSearch");
  c.AddField("pg", "pgList");
  c.AddField("pgBack", "pgSearch");
  c.AddField("search", "1");
  // Closed bugs are searched too, so that the check for srBugClosed further down can see them.
  c.AddField("bAlsoSearchClosedBugs", "ON");
  c.AddBugSearchField("searchFor", p.Version, p.BugType, p.BugID);
  if (!d.Send() || !d.PageContains("default.asp", "searchFor=")) return TSendResult::srInvalidSearch;

  // The second link is written with &amp; because it is compared with the page's HTML source. Both
  // forms must be missing before a new bug is inserted.
  if (d.ReplyLacks("default.asp?pg=pgeditbug") && d.ReplyLacks("default.asp?pgx=EV&amp;ixBug=")) {
    c.SetSendState(TSendState::ssSelectProject, 0);
    c.SetRequest("default.asp", TRequestMethod::rmGET);
    c.AddField("command", "new");
    c.AddField("pg", "pgEditBug");
    if (!d.Send() || !d.PageContains("default.asp", "")) return TSendResult::srInvalidInsert;
    // Only sets up the POST, in spite of its name, so it has to come before the fields; Send(true)
    // below submits them.
    SubmitAspTrackerForm(d);
    d.Values({"command", "dtTimeStamp", "ixBug", "ixBugEventLatest", "ixPersonLastOwner", "ixDiscussTopic",
              "ixScreenshot", "sOriginalTitle"});
    c.AddBugSummaryField("sTitle", p.Version, p.BugType, p.BugID);
    c.AddField("sEvent", d.TextWithReproduce());
    c.AddFieldByListTitle("ixProject", p.ProjectName);
    // The area title joins both names: project "Shop" and category "Cart" look for "Shop: Cart".
    c.AddFieldByListTitle("ixArea", p.ProjectName + ": " + p.Category);
    if (p.AssignTo.empty())
      c.AddFieldByDefaultList("ixPersonAssignedTo");
    else
      c.AddFieldByListTitle("ixPersonAssignedTo", p.AssignTo);
    d.DefaultLists({"ixCategory", "ixFixFor"});
    c.AddField("ixPriority", "1");
    d.Values({"sDueDate", "sDueTime"});
    c.AddField("hrsCurrEstNew", "");
    d.Values({"hrsElapsedNew", "omitAtt", "fIEFileBrowse"});
    c.AddField("sVersion", p.Version);
    d.Values({"sComputer", "dblTimeStamp"});
    c.AddCustomFields(p.CustomFields);
    // The count has to agree with the line below: 1 exactly when File1 is added.
    c.AddField("nFileCount", p.AttachedFile.empty() ? "0" : "1");
    if (!p.AttachedFile.empty()) c.AddFile("File1", p.AttachedFile);
    return d.Send(true) && d.PageContains("default.asp", "command=resolve") ? TSendResult::srOK
                                                                           : TSendResult::srInvalidInsert;
  }

  c.SetSendState(TSendState::ssModifying, 0);
  // Kept in a variable because it is needed twice, and the second use comes after Send has
  // replaced the search result.
  const std::string bug = TokenAfterMarker(d.Page(), "ixBug=", 1);
  c.SetRequest("default.asp", TRequestMethod::rmGET);
  c.AddField("pg", "pgEditBug");
  c.AddField("command", "edit");
  c.AddField("ixBug", bug);
  if (!d.Send() || !d.PageContains("default.asp", "name=" + Quoted("OK"))) return TSendResult::srInvalidModify;
  SubmitAspTrackerForm(d);
  // False returns srOK before the prepared POST is sent.
  if (!c.AddIncrementedSummaryField("sTitle")) return TSendResult::srOK;
  // A link to the release notes editor marks the bug as closed.
  if (d.ContainsCaseless("default.asp?pg=pgEditReleaseNotes")) return TSendResult::srBugClosed;
  d.Values({"command", "dtTimeStamp"});
  c.AddField("ixBug", bug);
  d.Values({"ixBugEventLatest", "ixPersonLastOwner", "ixDiscussTopic", "ixScreenshot", "sOriginalTitle", "sEvent"});
  d.DefaultLists({"ixProject", "ixArea", "ixPersonAssignedTo", "ixCategory", "ixFixFor", "ixPriority"});
  d.Values({"sDueDate", "sDueTime", "hrsCurrEstNew", "hrsElapsedNew", "dblTimeStamp", "fIEFileBrowse",
            "fIEFileBrowse", "hrsCurrEstNew", "idSubscriptionState", "ixDiscussTopic", "ixPersonLastOwner",
            "nFileCount", "omitAtt", "sComputer"});
  c.AddFieldByTextArea("sEvent");
  d.Values({"sOriginalTitle"});
  c.AddField("sVersion", p.Version);
  c.AddCustomFields(p.CustomFields);
  return d.Send(true) && d.PageContains("default.asp", "command=resolve") ? TSendResult::srOK
                                                                         : TSendResult::srInvalidModify;
}

}  // namespace

TSendResult PostBugReport(TTrackerKind Kind, const TTrackerConnectionFactory& Connect, const TBugPost& Post,
                          THTTPResponse& Response) {
  // Lives until this function returns, so the connection is closed after the result has been
  // decided.
  TDialogue dialogue(Connect, Post, Response);
  switch (Kind) {
    case TTrackerKind::PhpTracker: return PostToPhpTracker(dialogue);
    case TTrackerKind::CgiTracker: return PostToCgiTracker(dialogue);
    case TTrackerKind::AspTracker: return PostToAspTracker(dialogue);
  }
  // Reached only for a Kind outside the three cases.
  return TSendResult::srUnknownError;
}

// Appends exactly the four lines that DataLine looks for at the end, so call it once, after all
// other custom fields. One more entry behind them would push TrackerTrialID out of reach. The
// order within the four does not matter, but the names must match those passed to DataLine.
void AddTrackerCustomFields(std::vector<std::string>& Fields, const std::string& TrialID, const std::string& OSType,
                            const std::string& OSBuild, const std::string& ReproduceText) {
  Fields.push_back("TrackerTrialID=" + TrialID);
  Fields.push_back("CL_OSType=" + OSType);
  Fields.push_back("CL_OSBuild=" + OSBuild);
  Fields.push_back("CL_ReproduceText=" + ReproduceText);
}

}  // namespace qm::crashreport
