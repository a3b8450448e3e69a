// Private pieces of the PACS panel shared by its source files: the result
// columns and the search column, whose width follows its font.
#pragma once

#include <QEvent>
#include <QWidget>

namespace qd::app::pacspanel {

enum ResultColumn {
    ColPatient,
    ColId,
    ColDate,
    ColModality,
    ColDescription,
    ColImages,
    ColAccession,
    ColServer
};

class SearchColumn : public QWidget
{
public:
    explicit SearchColumn(QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyWidth();
};

} // namespace qd::app::pacspanel
