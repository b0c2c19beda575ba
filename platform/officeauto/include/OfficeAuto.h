// OfficeAuto.dll: the Office automation stand-in, an in-process server of the classes "Word.Application",
// "Excel.Application" and "PowerPoint.Application" whose documents are read by the host's LibreOffice and
// poppler. DllRegisterServer registers the three ProgIDs (in HKEY_CLASSES_ROOT of the Wine prefix).
#pragma once

// Environment variables read when a document is opened or a call is made:
// a file that receives one line per call with its arguments ("Word.Selection.GoTo(I4:1,I4:1,I4:2,missing)").
#define OFFICEAUTO_JOURNAL_ENV "OFFICEAUTO_JOURNAL"
// Faults, comma-separated: "create:<ProgID>" the class cannot be made, "throw:<Object.Member>" that call
// answers an exception, "noslides" presentations have no slides, "nocopy" copies put nothing on the
// clipboard, "noexport" slide exports answer success and write no file.
#define OFFICEAUTO_FAULT_ENV "OFFICEAUTO_FAULT"
// A scripted document model in place of the real documents (for unit tests), lines:
//   "pages N" (Word), "sheet FIRSTROW FIRSTCOLUMN ROWS COLUMNS" (Excel, one per sheet),
//   "slides N WIDTH HEIGHT" (PowerPoint, points), "delay MS" (every call of a document waits that long).
#define OFFICEAUTO_MODEL_ENV "OFFICEAUTO_MODEL"

#define OFFICEAUTO_WORD_CLSID "{3E2A61C4-7B1D-4F0E-9C55-1A8D2B6E0F11}"
#define OFFICEAUTO_EXCEL_CLSID "{3E2A61C4-7B1D-4F0E-9C55-1A8D2B6E0F12}"
#define OFFICEAUTO_POWERPOINT_CLSID "{3E2A61C4-7B1D-4F0E-9C55-1A8D2B6E0F13}"
