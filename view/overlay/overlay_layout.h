// The corner overlay layout shared by all slice views: the catalogue of named
// fields, the layout record, its settings with the migrations of older stored
// layouts, and the header tags a layout needs.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qd::view {

struct OverlayField
{
    QString key;           // DICOM keyword or a computed field
    QString label;         // prefix before ": "; empty for none
    QString group;         // Portuguese group name for the field pickers
    int defaultCorner = 0; // 0 top left, 1 top right, 2 bottom left, 3 bottom right
    bool shownByDefault = false;
};

// The copy the compiler writes for the array member names its own loop
// variable ("__i0"), which clang-tidy 14 takes for a local of ours.
// NOLINTNEXTLINE(readability-identifier-naming)
struct OverlayLayout
{
    // Top left, top right, bottom left, bottom right.
    QStringList corners[4];
    bool visible = true;

    bool operator==(const OverlayLayout& other) const;
    bool operator!=(const OverlayLayout& other) const { return !(*this == other); }
};

// The 62 named fields in their fixed order; built once, never changed.
const std::vector<OverlayField>& overlayFieldCatalog();
// The entry with exactly this key, or null.
const OverlayField* findOverlayField(const QString& key);

// "(gggg,eeee)" with hexadecimal digits of either case.
bool isCustomTagKey(const QString& key);
// The dictionary name of a custom tag key; empty when unknown or not a key.
QString customTagName(const QString& key);

OverlayLayout defaultOverlayLayout();
// The stored layout (deduplicated, with the migrations of older versions
// applied to the result only), or the default layout when none is stored.
OverlayLayout loadOverlaySettings();
void saveOverlaySettings(const OverlayLayout& layout);

// DICOM keywords the lines of these keys need, sorted by bytes, no repeats.
std::vector<std::string> overlayLayoutTags(const QStringList& keys);
// All catalogue keys followed by the layout's four lists.
std::vector<std::string> overlayTagList(const OverlayLayout& layout);

// The process-wide layout and header tag list (GUI thread). The layout is
// loaded from the settings on first use.
const OverlayLayout& processOverlayLayout();
bool processOverlayVisible();
// Replaces the process-wide layout; returns true when its tag list differed
// from the current one, which then advances the tag-list generation.
bool setProcessOverlayLayout(const OverlayLayout& layout);
std::shared_ptr<const std::vector<std::string>> processOverlayTagList();
std::uint64_t overlayTagListGeneration();

} // namespace qd::view
