// The named fields of every stored settings record, as their text files
// show them (see record_text.h). Include this header, not record_text.h,
// to write or read a record's file.
#pragma once

#include "platform/toolhub/record_text.h"
#include "platform/toolhub/records.h"

namespace qm::platform {

// These specialisations must be declared before a call to TextFormOf would instantiate the general
// template for the same record. A record type added to the stored settings therefore needs a
// declaration here as well as a definition, or callers and definition would disagree about which
// function is meant.
template <>
const TRecordTextForm<textsett_rec32>& TextFormOf<textsett_rec32>();
template <>
const TRecordTextForm<QM_keywords_settings_type32>& TextFormOf<QM_keywords_settings_type32>();
template <>
const TRecordTextForm<TConcSettingsRec32>& TextFormOf<TConcSettingsRec32>();
template <>
const TRecordTextForm<TWordlistIndexSettingsRec>& TextFormOf<TWordlistIndexSettingsRec>();
template <>
const TRecordTextForm<TKWDBSettingsRec>& TextFormOf<TKWDBSettingsRec>();
template <>
const TRecordTextForm<TColoursAndTypefacesRec>& TextFormOf<TColoursAndTypefacesRec>();
template <>
const TRecordTextForm<TPlotSettingsRec>& TextFormOf<TPlotSettingsRec>();
template <>
const TRecordTextForm<TPrinterInfoRec>& TextFormOf<TPrinterInfoRec>();
template <>
const TRecordTextForm<TRulerAndPlotColoursRec>& TextFormOf<TRulerAndPlotColoursRec>();
// The form of this record has a title but an empty field list.
template <>
const TRecordTextForm<TClipboardSettingsRec>& TextFormOf<TClipboardSettingsRec>();
template <>
const TRecordTextForm<TWordCloudSettingsRec>& TextFormOf<TWordCloudSettingsRec>();
template <>
const TRecordTextForm<TMovingWindowSettingsRec>& TextFormOf<TMovingWindowSettingsRec>();
template <>
const TRecordTextForm<DetConsistSettings>& TextFormOf<DetConsistSettings>();
// Besides its fields, this form carries pairs of field names, the lower bound first and the upper
// bound second, as the concordance form does for its cluster lengths.
template <>
const TRecordTextForm<TCollocateScriptSettingsRec>& TextFormOf<TCollocateScriptSettingsRec>();
template <>
const TRecordTextForm<TMutual_info_settings32>& TextFormOf<TMutual_info_settings32>();
template <>
const TRecordTextForm<TTextSelectAtAllList>& TextFormOf<TTextSelectAtAllList>();
template <>
const TRecordTextForm<TTextSelectWithinList>& TextFormOf<TTextSelectWithinList>();

}  // namespace qm::platform
