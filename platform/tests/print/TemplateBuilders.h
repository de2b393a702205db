// Small builders of template parts shared by the report tests.
#pragma once

#include "ReportTemplate.h"
#include "db/DataSet.h"

namespace testprint {

inline report::Band makeBand(report::BandType type, int height, const QString& dataset = QString())
{
    report::Band b;
    b.type = type;
    b.height = height;
    b.dataset = dataset;
    return b;
}

inline FieldDef field(const QString& name, FieldType type)
{
    FieldDef f;
    f.name = name;
    f.type = type;
    return f;
}

} // namespace testprint
