#pragma once

// The export filters: each is given a file name (HTML: a prefix and folders) and its options,
// then writes a page collection. Every file is written beside its target and moved into place
// whole, so a failed or killed export leaves no new file and an old one as it was (HTML: the
// old set or the new one). FORMAT.md lists what each filter does with its options.

#include "platform/report/Pages.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace report {

enum class ExportFormat { Rtf = 0, Pdf = 1, Html = 2, Xlsx = 3, Tiff = 4, Text = 5 };

constexpr long ErrExportWrite = 75;  // the runtime's path/file access error

class ExportFilter {
public:
    virtual ~ExportFilter() = default;
    virtual ExportFormat Format() const = 0;
    QString FileName;
    // Raises ErrExportWrite when a file cannot be written; nothing is left behind then.
    virtual void Export(const PageCollection& pages) = 0;
};

class RtfExport : public ExportFilter {
public:
    ExportFormat Format() const override { return ExportFormat::Rtf; }
    void Export(const PageCollection& pages) override;
};

class PdfExport : public ExportFilter {
public:
    ExportFormat Format() const override { return ExportFormat::Pdf; }
    int Version = 1;                // 0 Acrobat 2.1, 1 Acrobat 3.x, 2 Acrobat 4.x
    std::optional<int> JPGQuality;  // 25..100
    QString FontsNotToEmbed;        // each name followed by ";"
    void Export(const PageCollection& pages) override;
};

class HtmlExport : public ExportFilter {
public:
    ExportFormat Format() const override { return ExportFormat::Html; }
    QString FilenamePrefix;          // the first page's file name, "balance.htm"
    QString HTMLOutputPath;          // the folder of the pages
    QString HTMLAuxPath;             // the folder of the style sheet
    std::optional<QString> CharSet;  // the filter's own: UTF-8
    QString Title;
    int HTMLVersion = 1;  // 0 HTML 3.2, 1 Dynamic HTML
    int TOCFormat = 0;
    bool CreateCSS = false;
    bool CreateFramesetPage = false;
    bool MIMEArchive = false;
    bool MultiPageOutput = true;  // a file per page
    void Export(const PageCollection& pages) override;
    // The file of page i (from 0).
    QString PageFileName(int index) const;
    // Every file an export of so many pages writes: the pages in order, then the style sheet.
    QStringList Files(int pageCount) const;
};

class XlsxExport : public ExportFilter {
public:
    ExportFormat Format() const override { return ExportFormat::Xlsx; }
    std::optional<int> FileFormat;  // 2..8 of the old binary format; always written as .xlsx
    bool AutoRowHeight = true;
    int BorderSpace = 59;  // twips
    bool DoubleBoundaries = true;
    bool GenPageBreaks = true;
    int MinColumnWidth = 1011;  // twips
    int MinRowHeight = 128;     // twips
    bool MultiSheet = true;     // a sheet per page
    bool ShowMarginSpace = true;
    bool TrimEmptySpace = true;
    void Export(const PageCollection& pages) override;
};

class TiffExport : public ExportFilter {
public:
    ExportFormat Format() const override { return ExportFormat::Tiff; }
    int Resolution = 200;  // dots per inch, black and white
    // Below it text is not legible and the glyphs too small to draw: refused with error 5.
    static constexpr int MinResolution = 72;
    void Export(const PageCollection& pages) override;
};

class TextExport : public ExportFilter {
public:
    ExportFormat Format() const override { return ExportFormat::Text; }
    QString TextDelimiter = QStringLiteral(",");
    bool SuppressEmptyLines = false;
    bool Unicode = false;  // UTF-16LE with a byte-order mark; else Windows-1252
    void Export(const PageCollection& pages) override;
};

// Creates a filter; tests answer through the seam.
struct ExportSeams {
    std::function<std::unique_ptr<ExportFilter>(ExportFormat)> createFilter;
};
ExportSeams& exportSeams();
std::unique_ptr<ExportFilter> CreateExportFilter(ExportFormat format);

}  // namespace report
