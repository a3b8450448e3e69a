// A data set whose top-level lookups take a binary search instead of the
// toolkit's walk along the element list: header reading asks a hundred
// questions of a hundred elements per file.
#pragma once

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdatset.h>

#include <utility>
#include <vector>

namespace qd::dicom {

// Behaves exactly like DcmDataset. After buildIndex(), non-recursive searches
// from here (every findAndGet…/tagExists with searchIntoSub false) use a
// sorted index of the top-level elements; any change to the element list
// drops the index and the toolkit's own search takes over again.
class IndexedDataset : public DcmDataset
{
public:
    IndexedDataset() = default;
    IndexedDataset(const IndexedDataset&) = delete;
    IndexedDataset& operator=(const IndexedDataset&) = delete;

    // Indexes the current top-level elements.
    void buildIndex();
    bool indexed() const { return indexed_; }

    OFCondition search(const DcmTagKey& tag, DcmStack& resultStack, E_SearchMode mode = ESM_fromHere,
                       OFBool searchIntoSub = OFTrue) override;

    OFCondition insert(DcmElement* elem, OFBool replaceOld = OFFalse,
                       OFBool checkInsertOrder = OFFalse) override;
    DcmElement* remove(const unsigned long num) override;
    DcmElement* remove(DcmObject* elem) override;
    DcmElement* remove(const DcmTagKey& tag) override;
    OFCondition clear() override;

private:
    void dropIndex();

    bool indexed_ = false;
    std::vector<std::pair<DcmTagKey, DcmObject*>> index_;
};

} // namespace qd::dicom
