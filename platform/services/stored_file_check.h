// Whether a file is one of the suite's saved data files for a tool, told
// from its 57-byte header: the writing tool's signature at 0, the header
// size 57 at 4, and at 16 a list signature (length byte, then up to 39
// characters) that names a known list type. A batch zip passes when its
// first file member does.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/rt/list_type_files.h"
#include "platform/rt/types.h"

namespace qm::platform {

inline constexpr std::size_t kStoredFileHeaderBytes = 57;

bool IsStoredFileHeaderForTool(std::span<const uint8_t> header, tool_type tool);
// Why a file of these first bytes is no saved list of tool, as the end of
// a sentence naming the file ("is a file of Word lists, not of this tool",
// "is no saved list of this tool"); empty when it is one.
std::string WhyNoListOfTool(std::span<const uint8_t> header, tool_type tool);
bool IsStoredFileForTool(const std::string& file_name, tool_type tool);
// Why a zip archive is no batch of tool's lists, in words ("it holds no
// files", "its first file, a.txt, is no saved list of this tool", the zip
// reader's own reason when it cannot be read); empty when it is one.
std::string WhyNotABatchZipForTool(const std::string& file_name, tool_type tool);
// Whether the record's file is a batch zip of tool's lists; when it is,
// the record takes its first list's type and, as its count, the number of
// files the zip holds (at least one).
bool IsABatchZipFileForListType(TQMStored_File_rec& file, tool_type tool);
// Whether the file is a saved data file of any of the suite's tools (never
// a zip); when it is, type is the list type its header names.
bool IsAQuillmark32BitFile(const std::string& file_name, list_type& type);

}  // namespace qm::platform
