#pragma once

// Pages of drawing primitives in twips, and the collection a run spools them to: an indexed
// temporary file from which each page is read singly, so a long report never sits in memory.

#include "platform/report/Design.h"

#include <QByteArray>
#include <QRect>
#include <QString>
#include <QTemporaryFile>
#include <QVector>

#include <memory>
#include <vector>

namespace report {

// One line of a text box: where it starts and its baseline, relative to the box.
struct TextLine {
    float X = 0;
    float Baseline = 0;
    QString Text;
};

struct Primitive {
    enum Type : quint8 { TextBox = 0, Frame = 1, Line = 2 };
    Type Kind = TextBox;
    QRect Rect;          // twips on the page; a line runs from topLeft to bottomRight
    int Font = 0;        // text: index into the collection's fonts
    int LineWidth = 15;  // frame and line, twips
    bool Clip = false;   // text: some of it lies outside Rect
    int Alignment = AlignLeft;
    QVector<TextLine> Lines;
};

struct Page {
    int Width = 0;  // twips
    int Height = 0;
    std::vector<Primitive> Items;
};

class PageCollection {
public:
    PageCollection();
    PageCollection(const PageCollection&) = delete;
    PageCollection& operator=(const PageCollection&) = delete;

    int Count() const { return int(index_.size()); }
    // Reads page i (from 0) back from the spool; raises 9 out of range, 57 on a read failure.
    Page Item(int index) const;

    void Add(const Page& page);
    // The fonts the text boxes name by index.
    int FontIndex(const FontSpec& font);
    const QVector<FontSpec>& Fonts() const { return fonts_; }
    FontSpec Font(int index) const { return fonts_.value(index); }

    qint64 SpoolSize() const { return end_; }

private:
    struct Entry {
        qint64 offset;
        qint32 size;
    };
    mutable QTemporaryFile spool_;
    std::vector<Entry> index_;
    qint64 end_ = 0;
    QVector<FontSpec> fonts_;
    mutable int cachedIndex_ = -1;
    mutable Page cached_;
    QByteArray buffer_;  // the page being spooled, its room kept for the next
};

using Pages = std::shared_ptr<PageCollection>;

}  // namespace report
