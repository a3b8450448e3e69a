// Indexed top-level lookups for header reading.
#include "dicom/header/indexed_dataset.h"

#include <dcmtk/dcmdata/dcstack.h>

#include <algorithm>

namespace qd::dicom {

void IndexedDataset::buildIndex()
{
    index_.clear();
    index_.reserve(card());
    // Each step continues from the list's current position: one pass.
    for (DcmObject* object = nextInContainer(nullptr); object != nullptr; object = nextInContainer(object))
        index_.emplace_back(object->getTag(), object);
    // Read elements arrive in tag order; otherwise a stable sort keeps the
    // first of equal tags first, as the toolkit's walk would find it.
    const auto before = [](const auto& a, const auto& b) { return a.first < b.first; };
    if (!std::is_sorted(index_.begin(), index_.end(), before))
        std::stable_sort(index_.begin(), index_.end(), before);
    indexed_ = true;
}

void IndexedDataset::dropIndex()
{
    indexed_ = false;
    index_.clear();
}

OFCondition IndexedDataset::search(const DcmTagKey& tag, DcmStack& resultStack, E_SearchMode mode,
                                   OFBool searchIntoSub)
{
    // The empty data set leaves the stack as it is in the toolkit's search.
    if (!indexed_ || mode != ESM_fromHere || searchIntoSub || index_.empty())
        return DcmDataset::search(tag, resultStack, mode, searchIntoSub);
    resultStack.clear();
    const auto it =
        std::lower_bound(index_.begin(), index_.end(), tag,
                         [](const auto& entry, const DcmTagKey& key) { return entry.first < key; });
    if (it == index_.end() || it->first != tag)
        return EC_TagNotFound;
    resultStack.push(it->second);
    return EC_Normal;
}

OFCondition IndexedDataset::insert(DcmElement* elem, OFBool replaceOld, OFBool checkInsertOrder)
{
    dropIndex();
    return DcmDataset::insert(elem, replaceOld, checkInsertOrder);
}

DcmElement* IndexedDataset::remove(const unsigned long num)
{
    dropIndex();
    return DcmDataset::remove(num);
}

DcmElement* IndexedDataset::remove(DcmObject* elem)
{
    dropIndex();
    return DcmDataset::remove(elem);
}

DcmElement* IndexedDataset::remove(const DcmTagKey& tag)
{
    dropIndex();
    return DcmDataset::remove(tag);
}

OFCondition IndexedDataset::clear()
{
    dropIndex();
    return DcmDataset::clear();
}

} // namespace qd::dicom
