/*
 * Keeps the table of layout families, created on first use, and shares ownership of each one.
 */
#include "reports/ReportFamily.h"

#include <QHash>

namespace {

QHash<int, std::shared_ptr<ReportFamily>>& families()
{
    static QHash<int, std::shared_ptr<ReportFamily>> f;
    return f;
}

}  // namespace

void RegisterFamily(int code, std::shared_ptr<ReportFamily> family)
{
    if (family)
        families().insert(code, std::move(family));
    else
        families().remove(code);
}

ReportFamily& FamilyFor(int code)
{
    // Stands in for unregistered codes, so the caller gets a usable object either way.
    static ReportFamily none;
    auto it = families().constFind(code);
    return it == families().cend() ? none : **it;
}

void RemoveFamilies()
{
    families().clear();
}
