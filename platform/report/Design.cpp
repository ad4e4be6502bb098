/*
 * Keeps a report's sections and their controls, finds them by name or position, and raises errors
 * that say what is missing. Find answers null for a miss where Item raises. Copies are deep: a
 * ControlList clones its controls, and a Design then points the copied lists at itself through
 * adopt. Through that pointer Add can ask the whole design whether a name is free.
 */
#include "platform/report/Design.h"

#include "platform/vb/ErrObject.h"

#include <array>

namespace report {

namespace {

// The position is the SectionType value, in both directions of the lookup, so the order must match
// the enum: GroupFooter2 (5) stands before GroupFooter1 (6).
const std::array<const char*, SectionTypeCount> kSectionNames = {
    "ReportHeader", "PageHeader",   "GroupHeader1", "GroupHeader2", "Detail",
    "GroupFooter2", "GroupFooter1", "PageFooter",   "ReportFooter",
};

constexpr long kSubscript = 9;

}  // namespace

QString SectionTypeName(SectionType type)
{
    return QString::fromLatin1(kSectionNames[size_t(type)]);
}

// type may be null for a mere test, and it is left unset when the answer is false.
bool SectionTypeFromName(const QString& name, SectionType* type)
{
    for (int i = 0; i < SectionTypeCount; ++i) {
        if (name.compare(QLatin1String(kSectionNames[size_t(i)]), Qt::CaseInsensitive) == 0) {
            if (type)
                *type = SectionType(i);
            return true;
        }
    }
    return false;
}

void RaiseNoSection(const QString& section)
{
    vb::Raise(kSubscript, QString(), QStringLiteral("El reporte no tiene la sección \"%1\"").arg(section));
}

void RaiseNoControl(const QString& section, const QString& control)
{
    vb::Raise(kSubscript, QString(),
              QStringLiteral("La sección \"%1\" no tiene el control \"%2\"").arg(section, control));
}

// ---- Control ------------------------------------------------------------------------------

QString Control::Value() const
{
    switch (Kind) {
    case ControlKind::Label: return Caption;
    case ControlKind::Field: return Text;
    case ControlKind::Shape: break;
    }
    return QString();
}

// A shape has no text, so setting its value does nothing.
void Control::SetValue(const QString& value)
{
    if (Kind == ControlKind::Label)
        Caption = value;
    else if (Kind == ControlKind::Field)
        Text = value;
}

// ---- ControlList --------------------------------------------------------------------------

ControlList::ControlList(const ControlList& other) : section_(other.section_), owner_(other.owner_)
{
    // The clones get new addresses, but owner_ still names the source's design until SetOwner is
    // called.
    items_.reserve(other.items_.size());
    for (const auto& c : other.items_)
        items_.push_back(std::make_unique<Control>(*c));
}

ControlList& ControlList::operator=(const ControlList& other)
{
    if (this != &other) {
        // The clones are made before the old controls are dropped, so a failed allocation leaves
        // this list as it was.
        ControlList copy(other);
        items_ = std::move(copy.items_);
        section_ = other.section_;
        owner_ = other.owner_;
    }
    return *this;
}

Control& ControlList::Item(int index)
{
    if (index < 0 || index >= Count())
        vb::RaiseRuntime(kSubscript);
    // Controls are held by pointer, so the reference outlives additions to the list and ends when
    // this control is removed or the list is cleared or assigned.
    return *items_[size_t(index)];
}

const Control& ControlList::Item(int index) const
{
    return const_cast<ControlList*>(this)->Item(index);
}

Control* ControlList::Find(const QString& name)
{
    for (const auto& c : items_)
        if (c->Name.compare(name, Qt::CaseInsensitive) == 0)
            return c.get();
    return nullptr;
}

const Control* ControlList::Find(const QString& name) const
{
    return const_cast<ControlList*>(this)->Find(name);
}

Control& ControlList::Item(const QString& name)
{
    if (Control* c = Find(name))
        return *c;
    RaiseNoControl(section_, name);
}

Control& ControlList::Add(ControlKind kind)
{
    QString name;
    // Counting restarts at 1 and fills gaps: with Field1 and Field3 taken, the new control is
    // Field2. The own list is asked separately because it may have no owner, or may belong to an
    // instance outside the owner's sections.
    for (int n = 1;; ++n) {
        name = QStringLiteral("Field%1").arg(n);
        if (!Find(name) && !(owner_ && owner_->NameInUse(name)))
            break;
    }
    auto c = std::make_unique<Control>();
    c->Kind = kind;
    c->Name = name;
    items_.push_back(std::move(c));
    return *items_.back();
}

Control& ControlList::Append(const Control& control)
{
    // The name is not checked here; of two controls with equal names, Find, Item and Remove would
    // reach only the first.
    items_.push_back(std::make_unique<Control>(control));
    return *items_.back();
}

void ControlList::Remove(const QString& name)
{
    for (auto it = items_.begin(); it != items_.end(); ++it) {
        if ((*it)->Name.compare(name, Qt::CaseInsensitive) == 0) {
            items_.erase(it);
            return;
        }
    }
    RaiseNoControl(section_, name);
}

// ---- Section ------------------------------------------------------------------------------

Section::Section(SectionType type) : type_(type)
{
    controls_.section_ = SectionTypeName(type);
}

Section::Section(const Section& other) = default;
Section& Section::operator=(const Section& other) = default;

// ---- Design -------------------------------------------------------------------------------

Design::Design(const Design& other) : Page(other.Page), sections_(other.sections_)
{
    // The copied sections still point at the other design, which may be destroyed first. The extra
    // names are not taken over, as they belong to the other design's run.
    adopt();
}

Design& Design::operator=(const Design& other)
{
    if (this != &other) {
        Page = other.Page;
        sections_ = other.sections_;
        extra_ = nullptr;
        adopt();
    }
    return *this;
}

void Design::adopt()
{
    for (Section& s : sections_)
        s.SetOwner(this);
}

Section& Design::Item(int index)
{
    if (index < 0 || index >= Count())
        vb::RaiseRuntime(kSubscript);
    return sections_[size_t(index)];
}

const Section& Design::Item(int index) const
{
    return const_cast<Design*>(this)->Item(index);
}

Section* Design::Find(SectionType type)
{
    for (Section& s : sections_)
        if (s.Type() == type)
            return &s;
    return nullptr;
}

const Section* Design::Find(SectionType type) const
{
    return const_cast<Design*>(this)->Find(type);
}

Section* Design::Find(const QString& name)
{
    SectionType type;
    // type is read only after a successful lookup, which is what sets it.
    return SectionTypeFromName(name, &type) ? Find(type) : nullptr;
}

Section& Design::Item(const QString& name)
{
    if (Section* s = Find(name))
        return *s;
    RaiseNoSection(name);
}

Section& Design::AddSection(SectionType type)
{
    if (Find(type))
        vb::Raise(vb::ErrNumber::InvalidArgument, QString(),
                  QStringLiteral("La sección \"%1\" ya existe").arg(SectionTypeName(type)));
    // Stops at the first section of a higher type: with PageHeader (1) and Detail (4) present,
    // GroupHeader1 (2) goes in before Detail.
    auto pos = sections_.begin();
    while (pos != sections_.end() && pos->Type() < type)
        ++pos;
    // Section declares only copy operations, so sections that shift or are reallocated here are
    // copied and their controls cloned. References to sections or controls taken earlier must be
    // fetched again.
    pos = sections_.insert(pos, Section(type));
    adopt();
    return *pos;
}

bool Design::NameInUse(const QString& name) const
{
    for (const Section& s : sections_) {
        // Section names count as well, so no control added gets the name of a section present.
        if (s.Name().compare(name, Qt::CaseInsensitive) == 0 || s.Controls().Find(name))
            return true;
    }
    // The list is borrowed, not owned: it must stay alive while registered. Null entries in it are
    // skipped.
    if (extra_) {
        for (const Section* s : *extra_)
            if (s && s->Controls().Find(name))
                return true;
    }
    return false;
}

}  // namespace report
