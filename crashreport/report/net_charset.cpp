// Code-set names to character-set numbers (see net_charset.h).
#include "crashreport/report/net_charset.h"

#include <langinfo.h>

#include <cctype>
#include <string_view>

namespace qm::crashreport {

namespace {

struct TCodeSetCharset {
  std::string_view code_set;  // upper case, without "-" and "_"
  int32_t charset;
};

constexpr TCodeSetCharset kCharsets[] = {
    {"SHIFTJIS", 128}, {"SJIS", 128},       {"CP932", 128},      {"EUCJP", 128},
    {"EUCKR", 129},    {"CP949", 129},      {"GB2312", 134},     {"GBK", 134},
    {"GB18030", 134},  {"CP936", 134},      {"BIG5", 136},       {"CP950", 136},
    {"ISO88597", 161}, {"CP1253", 161},     {"ISO88599", 162},   {"CP1254", 162},
    {"CP1258", 163},   {"ISO88598", 177},   {"CP1255", 177},     {"ISO88596", 178},
    {"CP1256", 178},   {"ISO885913", 186},  {"CP1257", 186},     {"KOI8R", 204},
    {"KOI8U", 204},    {"ISO88595", 204},   {"CP1251", 204},     {"TIS620", 222},
    {"CP874", 222},    {"ISO88592", 238},   {"CP1250", 238},
};

std::string Canonical(const std::string& name) {
  std::string result;
  for (char c : name)
    if (c != '-' && c != '_') result += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return result;
}

}  // namespace

int32_t CharsetOfCodeSet(const std::string& CodeSet) {
  std::string wanted = Canonical(CodeSet);
  for (const TCodeSetCharset& entry : kCharsets)
    if (entry.code_set == wanted) return entry.charset;
  return 0;
}

int32_t DefaultAnsiCharset() {
  const char* code_set = ::nl_langinfo(CODESET);
  return CharsetOfCodeSet(code_set ? code_set : "");
}

}  // namespace qm::crashreport
