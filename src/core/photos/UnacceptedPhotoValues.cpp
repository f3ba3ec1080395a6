/*
 * Remembers, by plot and field, what the dialog wrote and which accepted value stood there before.
 * noteWrite adds to this record, userEdited drops one field from it and clear empties it; the
 * other methods compare it with the plot recordset's current row. A field counts as unaccepted
 * only while it still holds the written value and that value differs from the accepted one.
 */
#include "photos/UnacceptedPhotoValues.h"
#include "support/VbConversions.h"

#include <algorithm>

namespace brn {

namespace {

// Labels are told apart exactly (a missing one reads as empty), numbers by value.
bool sameValue(const QVariant &a, const QVariant &b)
{
    // One text operand is enough to compare both as text, which makes a missing label equal to an
    // empty one.
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
        return vb::toText(a) == vb::toText(b);
    return valuesEqual(a, b);
}

bool sameField(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

}

// The pointer leads into m_plots, so a later noteWrite, userEdited or clear can make it invalid.
const UnacceptedPhotoValues::PlotWrites *UnacceptedPhotoValues::plotOf(const QVariant &id) const
{
    for (const PlotWrites &plot : m_plots)
        if (valuesEqual(plot.id, id))
            return &plot;
    return nullptr;
}

// Call this before the row takes the new value: the present content of the field is read here as
// the accepted value.
void UnacceptedPhotoValues::noteWrite(const Recordset &plots, const QString &field, const QVariant &value)
{
    const QVariant id = plots.value(QStringLiteral("ID"));
    const QVariant now = plots.value(field);
    auto plot = std::find_if(m_plots.begin(), m_plots.end(), [&](const PlotWrites &p) { return valuesEqual(p.id, id); });
    if (plot == m_plots.end())
        plot = m_plots.insert(m_plots.end(), PlotWrites{id, {}});
    auto written = std::find_if(plot->fields.begin(), plot->fields.end(),
                                [&](const Written &w) { return sameField(w.field, field); });
    if (written == plot->fields.end()) {
        plot->fields.push_back({field, now, value});
        return;
    }
    // A value changed since the dialog wrote it is someone else's, and so accepted.
    if (!sameValue(now, written->written))
        written->accepted = now;
    // The accepted value survives repeated writes. If a plot held 5 and the dialog writes 7 and
    // then 9, accepted stays 5 and written becomes 9; had someone changed the 7 to 8 in between,
    // accepted would become 8.
    written->written = value;
}

void UnacceptedPhotoValues::userEdited(const QVariant &plotId, const QString &field)
{
    // Only the field's entry goes. The plot's own entry remains even with no fields left, so
    // plots() still lists its ID.
    for (PlotWrites &plot : m_plots)
        if (valuesEqual(plot.id, plotId))
            std::erase_if(plot.fields, [&](const Written &w) { return sameField(w.field, field); });
}

void UnacceptedPhotoValues::clear()
{
    m_plots.clear();
}

const UnacceptedPhotoValues::Written *UnacceptedPhotoValues::unaccepted(const Recordset &plots,
                                                                          const QString &field) const
{
    if (m_plots.empty())
        return nullptr;
    const PlotWrites *plot = plotOf(plots.value(QStringLiteral("ID")));
    if (!plot)
        return nullptr;
    // With accepted 5 and written 9, a row holding 9 yields the entry. A row holding 8 was changed
    // elsewhere and yields null, as does a written value equal to the accepted one.
    for (const Written &w : plot->fields)
        if (sameField(w.field, field))
            return sameValue(plots.value(field), w.written) && !sameValue(w.written, w.accepted) ? &w : nullptr;
    return nullptr;
}

std::vector<PlotField> UnacceptedPhotoValues::unacceptedFields(const Recordset &plots) const
{
    std::vector<PlotField> fields;
    // With nothing recorded the recordset is not read at all.
    const PlotWrites *plot = m_plots.empty() ? nullptr : plotOf(plots.value(QStringLiteral("ID")));
    if (!plot)
        return fields;
    for (const Written &w : plot->fields)
        if (unaccepted(plots, w.field))
            fields.push_back({w.field, w.accepted});
    return fields;
}

bool UnacceptedPhotoValues::holdsUnaccepted(const Recordset &plots) const
{
    return !unacceptedFields(plots).empty();
}

QVariant UnacceptedPhotoValues::acceptedValue(const Recordset &plots, const QString &field) const
{
    const Written *w = unaccepted(plots, field);
    // A field without an unaccepted write gives its present value, so callers can ask for any
    // field.
    return w ? w->accepted : plots.value(field);
}

QVariant UnacceptedPhotoValues::acceptedValue(const Recordset &plots, int ordinal) const
{
    // The field name is needed only to search the record, so an empty record allows a direct read
    // by ordinal.
    return m_plots.empty() ? plots.value(ordinal) : acceptedValue(plots, plots.fieldName(ordinal));
}

Recordset::Row UnacceptedPhotoValues::acceptedRow(const Recordset &plots) const
{
    // Built in field order, so row[i] belongs to the field with ordinal i.
    Recordset::Row row(plots.fieldCount());
    for (int i = 0; i < plots.fieldCount(); ++i)
        row[i] = acceptedValue(plots, i);
    return row;
}

QVariantList UnacceptedPhotoValues::plots() const
{
    QVariantList ids;
    // IDs come in the order in which the plots were first written to.
    for (const PlotWrites &plot : m_plots)
        ids << plot.id;
    return ids;
}

}
