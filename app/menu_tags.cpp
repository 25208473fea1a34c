// The visible commands of a list window, by list type and display kind.
#include "app/menu_tags.h"

#include "app/menu_tables.h"
#include "platform/rt/globals.h"
#include "platform/rt/log.h"

namespace qm::app {

namespace {


// Commands of every window that shows a list.
const TMenuTagSet kCommonListTags = {
    0,  1,  2,  3,  4,  5,  6,  8,  10, 11, 12,  13,  14,  15,  16,  21,  22,  24,
    26, 28, 29, 33, 37, 54, 60, 61, 62, 63, 64,  65,  69,  71,  78,  79,  80,  81,
    82, 83, 85, 91, 103, 110, 111, 164, 165, 166, 176, 177, 178, 180, 184, 186, 194, 198};
// ComputeFor adds or removes these as a block, after the list type's own commands are known.
const TMenuTagSet kLemmaTags = {18, 19, 20, 47, 167};
const TMenuTagSet kNotForPlainLists = {24, 28, 164};

// Declared ahead because ByListType and ComputeFor call each other: some list types start from the
// finished set of another.
TMenuTagSet ComputeFor(int32_t t, int32_t k, const TMenuTagContext& context);

TMenuTagSet WordListLike(TMenuTagSet s, int32_t k) {
  s |= {7, 9, 23, 25, 38, 40, 42, 48, 49, 50, 52, 53, 72, 90, 102, 104, 114, 162, 175, 179, 193};
  // The common commands hold 194, so it is taken out first and comes back for display kinds 6 and
  // 7 alone.
  s -= {194};
  if (k == 7) s |= {89, 194};
  if (k == 6) s |= {89, 96, 97, 98, 99, 126, 127, 194};
  return s;
}

TMenuTagSet KeyWordsLike(TMenuTagSet s, int32_t t) {
  s |= {7, 9, 23, 25, 38, 39, 40, 41, 42, 50, 52, 72, 90, 96, 97, 98, 99, 114, 126, 127, 179, 193};
  if (t == 11) s.Include(46);
  if (t == 1) s.Include(194);
  return s;
}

TMenuTagSet TextLike(TMenuTagSet s, int32_t t) {
  s -= {4, 5, 6, 8, 10, 11, 12, 13, 14, 15, 24, 28, 37, 54, 66, 69, 81, 180, 194};
  // Command 20 is also a lemma command; it stays for these types because ComputeFor does not strip
  // types 21, 22 and 29.
  s |= {17, 20, 23, 32, 70, 73};
  if (t == 22) s.Exclude(2);
  if (t == 21) s |= {130, 132};
  return s;
}

// The commands by list type, before the lemma commands are settled.
TMenuTagSet ByListType(int32_t t, int32_t k, const TMenuTagContext& context) {
  // Kept apart from s because types 25, 26, 27 and 30 build on the base commands without the
  // common list commands.
  const TMenuTagSet base = BaseMenuTags(context);
  TMenuTagSet s = kCommonListTags | base;
  switch (t) {
    case 0: case 6: case 7: case 8: case 9:
      return WordListLike(s, k);
    case 1: case 11: case 16: case 18: case 24:
      return KeyWordsLike(s, t);
    case 2:
      // The set for type 1 arrives with its lemma commands settled; the ComputeFor that called
      // here then settles them again for type 2.
      return (TMenuTagSet{45, 175} | ComputeFor(1, k, context)) - TMenuTagSet{164};
    case 3:
      return ComputeFor(0, k, context);
    case 4:
      // 194 is added last, so it is present whatever k is, although WordListLike drops it for
      // kinds other than 6 and 7. 104 comes from type 0 and is taken out before the outer union.
      return TMenuTagSet{53, 194, 195} | ((TMenuTagSet{196} | ComputeFor(0, k, context)) - TMenuTagSet{104});
    case 5:
      return (s | TMenuTagSet{7, 25, 34, 53, 96, 97, 98, 99, 114, 126, 127, 150, 155, 179, 193, 196}) -
             TMenuTagSet{194};
    case 10:
      return s | TMenuTagSet{30,  31,  34,  39,  40,  42,  44,  58,  73,  75,  77,  86,  87,  95,  100, 101,
                             112, 114, 117, 118, 119, 120, 121, 141, 142, 143, 163, 181, 182, 183, 197};
    case 12:
      return (s | TMenuTagSet{39, 46, 55, 58, 114}) - TMenuTagSet{194};
    case 13:
      return s | TMenuTagSet{42, 58, 179};
    case 14:
      return (s | TMenuTagSet{58, 150, 179}) - TMenuTagSet{194};
    case 15:
      return TMenuTagSet{43} | ComputeFor(1, k, context);
    case 17:
      return (s - TMenuTagSet{10, 11, 12, 13, 14, 15, 194}) | TMenuTagSet{17, 23, 40, 58};
    case 19:
      return (s | TMenuTagSet{74, 162, 195}) - TMenuTagSet{194};
    case 20:
      return (s | TMenuTagSet{58}) - TMenuTagSet{194};
    case 21: case 22: case 29:
      return TextLike(s, t);
    case 23:
      return (TMenuTagSet{42, 50, 53, 151, 175, 194} | ComputeFor(6, k, context)) - TMenuTagSet{164};
    case 25: {
      TMenuTagSet none = base - kNotForPlainLists;
      // Of these the base set holds 8, 66 and 69, so in the viewer those three go and commands
      // such as 3, 60 to 65 and 71 remain.
      if (context.tool == kViewerTool) none -= {2, 6, 8, 10, 11, 12, 13, 14, 15, 37, 54, 66, 69, 81, 180};
      return none;
    }
    case 26:
      return (TMenuTagSet{26} | base) - kNotForPlainLists;
    case 27:
      return (TMenuTagSet{2, 4, 16, 22, 26, 40, 57} | base) - kNotForPlainLists;
    case 28:
      // Type 28 builds on 23, which builds on 6. Both of those bring in 53, so it can be removed
      // only from the finished result.
      return ComputeFor(23, k, context) - TMenuTagSet{53};
    case 30:
      return TMenuTagSet{0, 2, 3, 22, 24, 26, 28, 51, 60, 61, 62, 63, 64, 65, 71, 80, 81, 91, 103, 160} |
             (base - TMenuTagSet{164});
    case 31: case 32: case 34:
      // Not even the base commands are kept.
      return {};
    case 33:
      return s | TMenuTagSet{50, 96, 98, 99, 126, 127, 179};
    default:
      return s;
  }
}

// The chain of reused types must never lead back to itself. It ends now because 2 and 15 use 1, 3
// and 4 use 0, 28 uses 23 and 23 uses 6, while 0, 1 and 6 use no other type.
TMenuTagSet ComputeFor(int32_t t, int32_t k, const TMenuTagContext& context) {
  TMenuTagSet s = ByListType(t, k, context);
  if (LemmatisableListTypes(t)) {
    s |= kLemmaTags;
  } else if (t != 21 && t != 22 && t != 29) {
    // 48 goes along with the lemma commands but is not added with them: it has to come from
    // WordListLike. For type 3, built on type 0, a 48 stripped in the inner call is not put back
    // by the outer one.
    s -= kLemmaTags | TMenuTagSet{48};
  }
  return s;
}

}  // namespace

TMenuTagContext CurrentMenuTagContext() {
  return {static_cast<int32_t>(platform::current_tool_var), Global_Reserved_For_Next_version,
          platform::keeping_log};
}

TMenuTagSet BaseMenuTags(const TMenuTagContext& context) {
  TMenuTagSet base = {3, 8, 60, 61, 62, 63, 64, 65, 66, 69, 71, 80, 91, 144, 145, 161};
  if (context.tool == kWordListTool) base.Include(72);
  if (context.reserved_for_next_version) base.Include(146);
  if (context.logging) base.Include(56);
  return base;
}

TMenuTagSet VisibleMenuTags(int32_t t, int32_t k, const TMenuTagContext& context) {
  TMenuTagSet s = ComputeFor(t, k, context);
  // The workbook as shown goes wherever the workbook does.
  if (s.Contains(28)) s.Include(199);
  return s;
}

// The grouping is not that of the visible commands: type 19 has its own command set but saves as
// 0, while type 3 borrows the commands of 0 and still saves as 3.
int32_t SaveAsListType(int32_t t) {
  switch (t) {
    case 0: case 6: case 7: case 8: case 9: case 19:
      return 0;
    case 1: case 11: case 18: case 24:
      return 1;
    case 5: case 10: case 12: case 13: case 14:
      return 10;
    default:
      return t;
  }
}

}  // namespace qm::app
