// The libraries a run may never call (drawing and text layout, pictures,
// zip files, regular expressions, collation) are loaded at the first call
// of one of their routines instead of with the program. Linked in, they
// brought some forty libraries to every run, with their relocations and
// page faults, most of a run's start-up: `--help` and a run with nothing
// to open now load none of them, and a key-word list of a text only the
// collation.
//
// Each routine the program calls in them is defined here, hidden, as a
// jump through its entry in the table below. The entry first leads to a
// binder that keeps the arguments' registers, loads the library, finds the
// routine, puts its address in the entry and goes on to it: later calls
// take one indirect jump. A library that cannot be loaded ends the run
// with the loader's own message, as a missing library did at start.
// `--as-needed` leaves the libraries out of the program's link once every
// routine it calls in them is here (tests/app/screen_module_test.cpp reads
// which libraries a run loads). The binder is x86-64 code for ELF: on any
// other machine app/CMakeLists.txt leaves this file out, and the program
// links the libraries as usual.
#include <dlfcn.h>
#include <unistd.h>

#include <unicode/urename.h>  // the collation routines' names, which carry the version

#include <cstdio>
#include <cstdlib>
#include <mutex>

// library, routine
#define QM_ROUTINES_LOADED_WHEN_CALLED(X)                                                                    \
  X(gCairo, cairo_arc) X(gCairo, cairo_clip) X(gCairo, cairo_close_path) X(gCairo, cairo_create)             \
  X(gCairo, cairo_destroy) X(gCairo, cairo_fill) X(gCairo, cairo_fill_preserve)                              \
  X(gCairo, cairo_font_options_create) X(gCairo, cairo_font_options_destroy)                                 \
  X(gCairo, cairo_font_options_set_hint_metrics) X(gCairo, cairo_font_options_set_hint_style)                \
  X(gCairo, cairo_get_target) X(gCairo, cairo_image_surface_create) X(gCairo, cairo_image_surface_get_data)  \
  X(gCairo, cairo_image_surface_get_height) X(gCairo, cairo_image_surface_get_stride)                        \
  X(gCairo, cairo_image_surface_get_width) X(gCairo, cairo_line_to) X(gCairo, cairo_move_to)                 \
  X(gCairo, cairo_new_path) X(gCairo, cairo_new_sub_path) X(gCairo, cairo_paint)                             \
  X(gCairo, cairo_pdf_surface_create_for_stream) X(gCairo, cairo_recording_surface_create)                   \
  X(gCairo, cairo_rectangle) X(gCairo, cairo_reset_clip) X(gCairo, cairo_restore) X(gCairo, cairo_rotate)    \
  X(gCairo, cairo_save) X(gCairo, cairo_scale) X(gCairo, cairo_set_antialias) X(gCairo, cairo_set_line_width) \
  X(gCairo, cairo_set_operator) X(gCairo, cairo_set_source_rgb) X(gCairo, cairo_set_source_surface)          \
  X(gCairo, cairo_show_page) X(gCairo, cairo_status) X(gCairo, cairo_stroke) X(gCairo, cairo_surface_destroy) \
  X(gCairo, cairo_surface_finish) X(gCairo, cairo_surface_flush) X(gCairo, cairo_surface_get_type)           \
  X(gCairo, cairo_surface_mark_dirty) X(gCairo, cairo_surface_status)                                        \
  X(gCairo, cairo_surface_write_to_png_stream) X(gCairo, cairo_svg_surface_create_for_stream)                \
  X(gCairo, cairo_translate)                                                                                 \
  X(gPangoCairo, pango_cairo_context_set_font_options) X(gPangoCairo, pango_cairo_context_set_resolution)    \
  X(gPangoCairo, pango_cairo_create_layout) X(gPangoCairo, pango_cairo_show_layout)                          \
  X(gPangoCairo, pango_cairo_update_layout)                                                                  \
  X(gPango, pango_attr_list_insert) X(gPango, pango_attr_list_new) X(gPango, pango_attr_list_unref)          \
  X(gPango, pango_attr_strikethrough_new) X(gPango, pango_attr_underline_new)                                \
  X(gPango, pango_font_description_free) X(gPango, pango_font_description_new)                               \
  X(gPango, pango_font_description_set_family) X(gPango, pango_font_description_set_size)                    \
  X(gPango, pango_font_description_set_style) X(gPango, pango_font_description_set_weight)                   \
  X(gPango, pango_layout_context_changed) X(gPango, pango_layout_get_context)                                \
  X(gPango, pango_layout_get_pixel_size) X(gPango, pango_layout_set_attributes)                              \
  X(gPango, pango_layout_set_font_description) X(gPango, pango_layout_set_text)                              \
  X(gObjects, g_object_unref) X(gFonts, FcInit)                                                              \
  X(gPng, png_create_info_struct) X(gPng, png_create_read_struct) X(gPng, png_destroy_read_struct)           \
  X(gPng, png_error) X(gPng, png_free) X(gPng, png_get_image_height) X(gPng, png_get_image_width)            \
  X(gPng, png_get_io_ptr) X(gPng, png_get_rowbytes) X(gPng, png_longjmp) X(gPng, png_malloc)                 \
  X(gPng, png_read_end) X(gPng, png_read_info) X(gPng, png_read_row) X(gPng, png_read_update_info)           \
  X(gPng, png_set_add_alpha) X(gPng, png_set_expand) X(gPng, png_set_gray_to_rgb)                           \
  X(gPng, png_set_interlace_handling) X(gPng, png_set_longjmp_fn) X(gPng, png_set_read_fn)                   \
  X(gPng, png_set_strip_16) X(gPng, png_sig_cmp)                                                             \
  X(gJpeg, jpeg_CreateCompress) X(gJpeg, jpeg_CreateDecompress) X(gJpeg, jpeg_destroy_compress)             \
  X(gJpeg, jpeg_destroy_decompress) X(gJpeg, jpeg_finish_compress) X(gJpeg, jpeg_finish_decompress)          \
  X(gJpeg, jpeg_mem_dest) X(gJpeg, jpeg_mem_src) X(gJpeg, jpeg_read_header) X(gJpeg, jpeg_read_scanlines)    \
  X(gJpeg, jpeg_set_defaults) X(gJpeg, jpeg_start_compress) X(gJpeg, jpeg_start_decompress)                  \
  X(gJpeg, jpeg_std_error) X(gJpeg, jpeg_write_scanlines)                                                    \
  X(gZipFiles, unzClose) X(gZipFiles, unzCloseCurrentFile) X(gZipFiles, unzGetCurrentFileInfo64)             \
  X(gZipFiles, unzGetGlobalComment) X(gZipFiles, unzGetGlobalInfo64) X(gZipFiles, unzGetOffset64)            \
  X(gZipFiles, unzGoToFirstFile) X(gZipFiles, unzGoToNextFile) X(gZipFiles, unzOpen64)                       \
  X(gZipFiles, unzOpenCurrentFile) X(gZipFiles, unzReadCurrentFile) X(gZipFiles, unzSetOffset64)             \
  X(gZipFiles, zipClose) X(gZipFiles, zipCloseFileInZip) X(gZipFiles, zipCloseFileInZipRaw)                  \
  X(gZipFiles, zipOpen) X(gZipFiles, zipOpen64) X(gZipFiles, zipOpenNewFileInZip4)                           \
  X(gZipFiles, zipOpenNewFileInZip4_64) X(gZipFiles, zipWriteInFileInZip)                                    \
  X(gDeflate, compress2) X(gDeflate, compressBound) X(gDeflate, crc32) X(gDeflate, deflate)                  \
  X(gDeflate, deflateBound) X(gDeflate, deflateEnd) X(gDeflate, deflateInit2_) X(gDeflate, deflateInit_)     \
  X(gDeflate, inflate) X(gDeflate, inflateEnd) X(gDeflate, inflateInit_) X(gDeflate, zError)                 \
  X(gPatterns, pcre2_code_free_8) X(gPatterns, pcre2_compile_8) X(gPatterns, pcre2_get_error_message_8)      \
  X(gPatterns, pcre2_match_8) X(gPatterns, pcre2_match_context_create_8)                                     \
  X(gPatterns, pcre2_match_context_free_8) X(gPatterns, pcre2_match_data_create_from_pattern_8)              \
  X(gPatterns, pcre2_match_data_free_8) X(gPatterns, pcre2_set_heap_limit_8)                                 \
  X(gPatterns, pcre2_set_match_limit_8)                                                                     \
  X(gCollation, ucol_close) X(gCollation, ucol_getSortKey) X(gCollation, ucol_open)                          \
  X(gCollation, ucol_setAttribute) X(gCollation, ucol_strcoll)

namespace qm::app {

struct TLateLibrary {
  const char* File;
  void* Handle = nullptr;
};

// What a routine's jump goes through: its address once bound, its binder's
// before. Address comes first: the jump reads the entry's first word.
struct TLateRoutine {
  void* Address;
  const char* Name;
  TLateLibrary* Library;
};

}  // namespace qm::app

using qm::app::TLateLibrary;
using qm::app::TLateRoutine;

namespace {

TLateLibrary gCairo{"libcairo.so.2"};
TLateLibrary gPangoCairo{"libpangocairo-1.0.so.0"};
TLateLibrary gPango{"libpango-1.0.so.0"};
TLateLibrary gObjects{"libgobject-2.0.so.0"};
TLateLibrary gFonts{"libfontconfig.so.1"};
TLateLibrary gPng{"libpng16.so.16"};
TLateLibrary gJpeg{"libjpeg.so.62"};
TLateLibrary gZipFiles{"libminizip.so.1"};
TLateLibrary gDeflate{"libz.so.1"};
TLateLibrary gPatterns{"libpcre2-8.so.0"};
TLateLibrary gCollation{"libicui18n.so." U_ICU_VERSION_SHORT};

}  // namespace

// The binder's part in C++: the routine's address, found once.
extern "C" [[gnu::visibility("hidden")]] void* qm_bind_late_routine(TLateRoutine* routine) noexcept {
  static std::mutex binding;
  const std::lock_guard lock(binding);
  TLateLibrary& library = *routine->Library;
  if (library.Handle == nullptr) library.Handle = dlopen(library.File, RTLD_NOW | RTLD_LOCAL);
  void* const address = library.Handle != nullptr ? dlsym(library.Handle, routine->Name) : nullptr;
  if (address == nullptr) {
    const char* why = dlerror();
    std::fprintf(stderr, "keywords: error while loading shared libraries: %s\n", why != nullptr ? why : library.File);
    _exit(127);
  }
  __atomic_store_n(&routine->Address, address, __ATOMIC_RELEASE);
  return address;
}

// Entered by a jump from a routine not yet bound, the routine's entry in
// r11 (free between a call and the routine's first instruction): keeps the
// registers that may carry arguments (al counts the vector registers of a
// variable argument list), binds the routine and jumps to it as if called
// in the first place.
asm(R"(
  .text
  .p2align 4
  .type qm_late_routine_binder, @function
qm_late_routine_binder:
  .cfi_startproc
  pushq %rbp
  .cfi_def_cfa_offset 16
  .cfi_offset %rbp, -16
  movq %rsp, %rbp
  .cfi_def_cfa_register %rbp
  pushq %rdi
  pushq %rsi
  pushq %rdx
  pushq %rcx
  pushq %r8
  pushq %r9
  pushq %rax
  pushq %r10
  subq $128, %rsp
  movdqu %xmm0, 0(%rsp)
  movdqu %xmm1, 16(%rsp)
  movdqu %xmm2, 32(%rsp)
  movdqu %xmm3, 48(%rsp)
  movdqu %xmm4, 64(%rsp)
  movdqu %xmm5, 80(%rsp)
  movdqu %xmm6, 96(%rsp)
  movdqu %xmm7, 112(%rsp)
  movq %r11, %rdi
  call qm_bind_late_routine
  movq %rax, %r11
  movdqu 0(%rsp), %xmm0
  movdqu 16(%rsp), %xmm1
  movdqu 32(%rsp), %xmm2
  movdqu 48(%rsp), %xmm3
  movdqu 64(%rsp), %xmm4
  movdqu 80(%rsp), %xmm5
  movdqu 96(%rsp), %xmm6
  movdqu 112(%rsp), %xmm7
  addq $128, %rsp
  popq %r10
  popq %rax
  popq %r9
  popq %r8
  popq %rcx
  popq %rdx
  popq %rsi
  popq %rdi
  popq %rbp
  .cfi_def_cfa %rsp, 8
  jmp *%r11
  .cfi_endproc
  .size qm_late_routine_binder, .-qm_late_routine_binder
)");

// For each routine: the routine itself, its binder's entry (the entry's
// address to r11) and its entry, leading to that binder until bound.
#define QM_LATE_ROUTINE(library, routine)                                                   \
  extern "C" [[gnu::visibility("hidden")]] void qm_late_bind_##routine();                   \
  extern "C" {                                                                              \
  [[gnu::visibility("hidden")]] TLateRoutine qm_late_##routine{                             \
      reinterpret_cast<void*>(&qm_late_bind_##routine), #routine, &library};                \
  }                                                                                         \
  asm(".text\n"                                                                             \
      ".globl " #routine "\n"                                                               \
      ".hidden " #routine "\n"                                                              \
      ".type " #routine ", @function\n" #routine ":\n"                                      \
      "  jmp *qm_late_" #routine "(%rip)\n"                                                 \
      ".size " #routine ", .-" #routine "\n"                                                \
      ".hidden qm_late_bind_" #routine "\n"                                                 \
      ".type qm_late_bind_" #routine ", @function\n"                                        \
      "qm_late_bind_" #routine ":\n"                                                        \
      "  leaq qm_late_" #routine "(%rip), %r11\n"                                           \
      "  jmp qm_late_routine_binder\n"                                                      \
      ".size qm_late_bind_" #routine ", .-qm_late_bind_" #routine "\n");

// The routine's name as the library gives it (ICU's carry their version).
#define QM_LATE_ROUTINE_NAMED(library, routine) QM_LATE_ROUTINE(library, routine)
QM_ROUTINES_LOADED_WHEN_CALLED(QM_LATE_ROUTINE_NAMED)
