#pragma once

// The design of a banded report: page set-up, the nine sections and their named controls.
// The same types serve the design as loaded and each section instance of a run, which
// starts as a copy of its section and is what the event handlers change.

#include <QString>

#include <memory>
#include <vector>

namespace report {

enum class SectionType {
    ReportHeader,
    PageHeader,
    GroupHeader1,
    GroupHeader2,
    Detail,
    GroupFooter2,
    GroupFooter1,
    PageFooter,
    ReportFooter,
};
constexpr int SectionTypeCount = 9;
QString SectionTypeName(SectionType type);
// The type of a section name, case ignored; false when the name is none of the nine.
bool SectionTypeFromName(const QString& name, SectionType* type);

enum class ControlKind { Label, Field, Shape };

struct FontSpec {
    QString Name = QStringLiteral("Arial");
    double Size = 10;  // points
    bool Bold = false;
    bool Italic = false;
    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

// Alignment of a text control.
enum Alignment : int { AlignLeft = 0, AlignRight = 1, AlignCenter = 2 };

// One control. Geometry in twips, relative to its section.
struct Control {
    ControlKind Kind = ControlKind::Field;
    QString Name;
    QString Caption;       // a label's text
    QString Text;          // a field's text; bound fields take it from the data
    QString DataField;     // the column a field shows, "" for none
    QString OutputFormat;  // the runtime's Format pattern for bound values
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    int Alignment = AlignLeft;
    bool Visible = true;
    bool MultiLine = false;  // line breaks in the text start new lines
    bool WordWrap = false;   // long lines break at the width
    bool CanGrow = false;    // the height grows to the text
    bool CanShrink = false;  // the height shrinks to the text
    FontSpec Font;
    int LineWidth = 15;  // a shape's line, twips

    // The default property: a label's caption, a field's text ("" for a shape).
    QString Value() const;
    void SetValue(const QString& value);
};

class Design;

// The controls of a section, in order. Names are found without regard to case.
class ControlList {
public:
    ControlList() = default;
    ControlList(const ControlList& other);
    ControlList& operator=(const ControlList& other);
    ControlList(ControlList&&) noexcept = default;
    ControlList& operator=(ControlList&&) noexcept = default;

    int Count() const { return int(items_.size()); }
    Control& Item(int index);  // raises 9 out of range
    const Control& Item(int index) const;
    // Raises 9 naming the section and the control when the section has no such control.
    Control& Item(const QString& name);
    Control& operator()(const QString& name) { return Item(name); }
    Control& operator()(int index) { return Item(index); }
    Control* Find(const QString& name);
    const Control* Find(const QString& name) const;

    // A new control named "Field" + the lowest number no control of the report carries.
    Control& Add(ControlKind kind = ControlKind::Field);
    // Appends a control as given (the layout reader); the name must be unique.
    Control& Append(const Control& control);
    // Raises 9 naming the section and the control when there is no such control.
    void Remove(const QString& name);
    void Clear() { items_.clear(); }

private:
    friend class Section;
    friend class Design;
    std::vector<std::unique_ptr<Control>> items_;
    QString section_;                // for error texts
    const Design* owner_ = nullptr;  // for unique names of added controls
};

class Section {
public:
    Section() = default;
    explicit Section(SectionType type);
    Section(const Section& other);
    Section& operator=(const Section& other);

    SectionType Type() const { return type_; }
    QString Name() const { return SectionTypeName(type_); }

    int Height = 0;  // twips
    bool Visible = true;
    bool CanGrow = false;  // on: the section grows to its lowest control; off: it clips
    QString GroupKey;      // group headers: the column whose change starts a group
    bool Repeat = false;   // group headers: printed again on each page of the group

    ControlList& Controls() { return controls_; }
    const ControlList& Controls() const { return controls_; }
    Control& Controls(const QString& name) { return controls_.Item(name); }

    void SetOwner(const Design* owner) { controls_.owner_ = owner; }

private:
    SectionType type_ = SectionType::Detail;
    ControlList controls_;
};

struct PageSetup {
    int PaperWidth = 11906;  // A4, twips
    int PaperHeight = 16838;
    int LeftMargin = 1080;
    int RightMargin = 1080;
    int TopMargin = 1080;
    int BottomMargin = 1080;
};

// A report design: the page and the sections present, in the nine sections' order.
class Design {
public:
    Design() = default;
    Design(const Design& other);
    Design& operator=(const Design& other);

    PageSetup Page;

    int Count() const { return int(sections_.size()); }
    Section& Item(int index);
    const Section& Item(int index) const;
    Section* Find(SectionType type);
    const Section* Find(SectionType type) const;
    Section* Find(const QString& name);
    // Raises 9 naming the section when the design has none of that name.
    Section& Item(const QString& name);
    // Adds a section in its place; refuses a second one of a type.
    Section& AddSection(SectionType type);

    // Whether a section or a control of the design (or of an instance living beside it)
    // carries the name, case ignored.
    bool NameInUse(const QString& name) const;
    // Instances of a run are registered here so that added names stay unique.
    void SetExtraNames(const std::vector<const Section*>* extra) { extra_ = extra; }

private:
    void adopt();
    std::vector<Section> sections_;
    const std::vector<const Section*>* extra_ = nullptr;
};

// Errors of the engine.
[[noreturn]] void RaiseNoSection(const QString& section);
[[noreturn]] void RaiseNoControl(const QString& section, const QString& control);

}  // namespace report
