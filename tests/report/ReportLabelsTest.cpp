/*
 * Holds the label table and the rendered report to each other. One test walks the table for label
 * length and for fields missing or listed twice, the other renders the sample report in both
 * layouts and looks for each field's label at the start of its line. Both loop up to the
 * enumerator Count, so a field added before it is covered at once.
 */
#include "report/ReportLabels.h"

#include "fixtures/SampleReport.h"
#include "report/ReportLayout.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace pimalorvesta {
namespace {

using testing::kSampleReportName;
using testing::SampleEntries;
using testing::SampleProfile;
using testing::SampleToday;

TEST(ReportLabelsTest, EveryFieldHasItsTenCharacterLabels) {
    int labels[static_cast<int>(ReportField::Count)] = {};
    for (const ReportLabel& label : kReportLabels) {
        EXPECT_EQ(label.Text.size(), 10u) << label.Text;
        ++labels[static_cast<int>(label.Field)];
    }
    // The member number needs two rows because its label differs by layout, as the last checks
    // show; other fields share one row.
    for (int field = 0; field < static_cast<int>(ReportField::Count); ++field)
        EXPECT_EQ(labels[field], field == static_cast<int>(ReportField::MemberNumber) ? 2 : 1) << field;
}

// RenderReport writes the table's labels, each layout its own, in the table's order, one per line after
// the heading's rule.
TEST(ReportLabelsTest, TheReportIsWrittenWithTheTablesLabelsInOrder) {
    for (const ReportLayout layout : {ReportLayout::FileLayout, ReportLayout::ClipboardLayout}) {
        const std::vector<std::string> lines =
            RenderReport(SampleEntries(), SampleProfile(), kSampleReportName, layout, SampleToday);
        // Stops before the indexing below could run past the end: field 0 stands in lines[4].
        ASSERT_GE(lines.size(), 4u + static_cast<std::size_t>(ReportField::Count));
        for (int field = 0; field < static_cast<int>(ReportField::Count); ++field) {
            const std::string label(ReportLabelText(static_cast<ReportField>(field), layout));
            EXPECT_EQ(lines[4 + static_cast<std::size_t>(field)].substr(0, label.size()), label)
                << "field " << field
                << (layout == ReportLayout::FileLayout ? " of the file" : " of the clipboard");
        }
    }
    EXPECT_EQ(ReportLabelText(ReportField::MemberNumber, ReportLayout::FileLayout), "Qva#      ");
    EXPECT_EQ(ReportLabelText(ReportField::MemberNumber, ReportLayout::ClipboardLayout), "QVA#    : ");
    EXPECT_EQ(ReportLabelText(ReportField::Altitude, ReportLayout::ClipboardLayout), "Altitude: ");
}

} // namespace
} // namespace pimalorvesta
