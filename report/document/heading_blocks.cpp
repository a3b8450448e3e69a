// Heading blocks of the report document.
#include "report/document/heading_blocks.h"

#include "report/document/heading_text.h"
#include "report/document/paragraph_style.h"

#include <QTextFragment>

namespace qd::app {

bool isPriorReportMarker(const QTextBlock& block)
{
    return block.blockFormat().headingLevel() > 0 &&
           block.text().trimmed().startsWith(QLatin1String("LAUDO ANTERIOR"));
}

bool isBoldOnlyBlock(const QTextBlock& block)
{
    bool seen = false;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        if (!f.isValid() || f.text().trimmed().isEmpty())
            continue;
        if (f.charFormat().isImageFormat() || !weightAbove500(f.charFormat().fontWeight()))
            return false;
        seen = true;
    }
    return seen;
}

bool isSectionHeadingBlock(const QTextBlock& block)
{
    if (!block.isValid() || block.text().contains(QChar(0xFFFC)) || !isReportSectionHeading(block.text()))
        return false;
    return block.blockFormat().headingLevel() >= 2 || isBoldOnlyBlock(block);
}

} // namespace qd::app
