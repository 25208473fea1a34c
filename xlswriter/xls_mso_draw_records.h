// The record types and shape kinds of the drawing format that both the
// writer and the reader of a workbook's drawings name.
#pragma once

#include <cstdint>

namespace qm::xlswriter {

// Every drawing record starts with this many header bytes (see
// TMSORecordHeader).
inline constexpr int64_t kMSORecordHeaderSize = 8;

// Drawing record types; those from kMSODggContainer to kMSOLastContainer
// hold other records.
inline constexpr uint16_t kMSODggContainer = 0xF000;
inline constexpr uint16_t kMSOBStoreContainer = 0xF001;
inline constexpr uint16_t kMSODgContainer = 0xF002;
inline constexpr uint16_t kMSOSpgrContainer = 0xF003;
inline constexpr uint16_t kMSOSpContainer = 0xF004;
inline constexpr uint16_t kMSOLastContainer = 0xF005;
inline constexpr uint16_t kMSODgg = 0xF006;
inline constexpr uint16_t kMSOBSE = 0xF007;
inline constexpr uint16_t kMSODg = 0xF008;
inline constexpr uint16_t kMSOSpgr = 0xF009;
inline constexpr uint16_t kMSOSp = 0xF00A;
inline constexpr uint16_t kMSOOPT = 0xF00B;
inline constexpr uint16_t kMSOClientTextbox = 0xF00D;
inline constexpr uint16_t kMSOClientAnchor = 0xF010;
inline constexpr uint16_t kMSOClientData = 0xF011;
inline constexpr uint16_t kMSOBLIPFirst = 0xF018;
inline constexpr uint16_t kMSOSplitMenuColors = 0xF11E;

// Shape types of a picture and of a comment box.
inline constexpr uint16_t kShapePictureFrame = 75;
inline constexpr uint16_t kShapeTextBox = 202;
// Object kinds of the OBJ record that goes with a shape.
inline constexpr uint16_t kObjectPicture = 8;
inline constexpr uint16_t kObjectComment = 25;

}  // namespace qm::xlswriter
