// What kind of program the library runs in, for the choice between dialogs
// and a web error page: a CGI program (a program without windows started
// by a web server, which passes the request in its environment), another
// web-server application, or a program that can show dialogs.
//
// The server-module and application-server kinds of web application belong
// to other systems' web servers; on this system a program is never one of
// them, so they are always false here.
#pragma once

namespace qm::crashreport {

// A program without windows: no window layer can show the library's
// dialogs.
bool IsConsoleApp();
// A console program with the environment variable "REQUEST_METHOD".
bool IsCGIApplication();
bool IsWinCGIApplication();
bool IsISAPIModule();
bool IsWebFrameworkApplication();
bool IsWebServerApplication();
// Neither a web-server application nor a console program.
bool CanShowGUIDialogs();

}  // namespace qm::crashreport
