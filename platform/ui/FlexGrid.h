#pragma once

#include "platform/data/DataSource.h"
#include "platform/ui/OleColor.h"

#include <QAbstractScrollArea>
#include <QPointer>

#include <functional>

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace platform {

class RowTable;

// The flex grid of the windows: rows and columns numbered from 0, fixed ones first; a current cell (Row, Col)
// and a selection that runs from it to (RowSel, ColSel); cell texts (TextMatrix) and cell formats that apply to
// the current cell or, with FillStyle 1, to the whole selection; widths and heights in twips. Bound to a data
// member of a data source it shows the member's column names in row 0 and one row per record below. Row and
// column numbers out of range raise 30009 (row) and 30010 (column); sizes and settings out of range 380.
class FlexGrid : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit FlexGrid(QWidget* parent = nullptr);
    ~FlexGrid() override;

    // Structure.
    int Rows() const { return m_rows; }
    void setRows(int rows);
    int Cols() const { return m_cols; }
    void setCols(int cols);
    int FixedRows() const { return m_fixedRows; }
    void setFixedRows(int rows);
    int FixedCols() const { return m_fixedCols; }
    void setFixedCols(int cols);
    // Adds a row holding the tab-separated texts, at the end or before the row given.
    void AddItem(const QString& item, int index = -1);
    void RemoveItem(int index);
    // Clears every text and format; the structure stays.
    void Clear();

    // Current cell and selection. Setting Row or Col also moves RowSel or ColSel there.
    int Row() const { return m_row; }
    void setRow(int row);
    int Col() const { return m_col; }
    void setCol(int col);
    int RowSel() const { return m_rowSel; }
    void setRowSel(int row);
    int ColSel() const { return m_colSel; }
    void setColSel(int col);
    int TopRow() const { return m_topRow; }
    void setTopRow(int row);
    // The cell under the mouse at the last mouse event over the grid.
    int MouseRow() const { return m_mouseRow; }
    int MouseCol() const { return m_mouseCol; }

    // Texts.
    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);
    QString Text() const { return TextMatrix(m_row, m_col); }
    void setText(const QString& text); // the current cell, or the selection with FillStyle 1

    // Sizes in twips; -1 gives a column or row its default size back.
    int ColWidth(int col) const;
    void setColWidth(int col, int twips);
    int RowHeight(int row) const;
    void setRowHeight(int row, int twips);
    // Alignment of a column's cells (0 to 8 left-top to right-bottom, 9 general: text left, numbers right).
    int ColAlignment(int col) const;
    void setColAlignment(int col, int alignment);
    // Moves a column (texts, formats, width) to another position.
    void setColPosition(int col, int position);

    // Cell formats: read from the current cell; set on the current cell or, with FillStyle 1, the selection.
    OleColor CellBackColor() const;
    void setCellBackColor(OleColor color); // 0 resets to the grid's colour
    OleColor CellForeColor() const;
    void setCellForeColor(OleColor color);
    bool CellFontBold() const;
    void setCellFontBold(bool bold);
    int CellAlignment() const;
    void setCellAlignment(int alignment);
    // The current cell's place and size in twips.
    int CellLeft() const;
    int CellTop() const;
    int CellWidth() const;
    int CellHeight() const;

    // Look.
    int FillStyle() const { return m_fillStyle; }
    void setFillStyle(int style); // 0 single, 1 repeat
    bool Redraw() const { return m_redraw; }
    void setRedraw(bool redraw);
    OleColor BackColor() const { return m_backColor; }
    void setBackColor(OleColor color);
    OleColor ForeColor() const { return m_foreColor; }
    void setForeColor(OleColor color);
    OleColor BackColorFixed() const { return m_backColorFixed; }
    void setBackColorFixed(OleColor color);
    OleColor BackColorSel() const { return m_backColorSel; }
    void setBackColorSel(OleColor color);
    OleColor ForeColorSel() const { return m_foreColorSel; }
    void setForeColorSel(OleColor color);
    OleColor BackColorBkg() const { return m_backColorBkg; }
    void setBackColorBkg(OleColor color);
    OleColor GridColor() const { return m_gridColor; }
    void setGridColor(OleColor color);
    int SelectionMode() const { return m_selectionMode; }
    void setSelectionMode(int mode); // 0 free, 1 by row, 2 by column
    int HighLight() const { return m_highLight; }
    void setHighLight(int highLight); // 0 never, 1 always, 2 with the focus

    // Binding: setting the data source makes the grid ask it for the data member anew.
    QString DataMember() const { return m_dataMember; }
    void setDataMember(const QString& member) { m_dataMember = member; }
    platform::DataSource* DataSource() const { return m_source.data(); }
    void setDataSource(platform::DataSource* source);
    // Binds the grid to a recordset itself, without a data source (a lookup's answer): row 0 its column names, one
    // row per record below; none unbinds it and leaves the grid as it is.
    void setRecordset(const RecordsetPtr& recordset);
    // The recordset shown, when bound.
    RecordsetPtr boundRecordset() const { return m_recordset; }
    // Shows the bound rows again (a filter set since, for example).
    void Refresh();
    // The data format a column's bound texts are written in ("Currency", "Short Date"), as a bound box writes its
    // value; empty writes them as stored. Each text is written when it is shown; binding anew clears the formats.
    void setColDataFormat(int col, const QString& format);
    // The fore colour of a column's bound cells that have none of their own, asked of `colour` with the cell's row
    // only when the cell is drawn or its CellForeColor read (nothing: the grid's), so that a long grid is coloured
    // as far as it is seen. It moves with its column; binding anew clears it, as it clears the formats.
    using RowColour = std::function<std::optional<OleColor>(int row)>;
    void setColForeColor(int col, RowColour colour);
    // Shades every `step`th row from `first` to `last`, columns `firstCol` to `lastCol`, with a back colour, as
    // setting each of those cells' CellBackColor would, in one step however long the grid.
    void shadeRows(int first, int last, int step, int firstCol, int lastCol, OleColor color);

    // Manual drag (1 begin, 2 end, 0 cancel): the next mouse release over a grid drops on it (DragDrop).
    void Drag(int action = 1);

    // Tests: the pixel rectangle of a cell in the viewport.
    QRect cellRect(int row, int col) const;

Q_SIGNALS:
    void Click();
    void DblClick();
    void RowColChange();
    void SelChange();
    void EnterCell();
    void LeaveCell();
    void GotFocus();
    void LostFocus();
    void KeyDown(int& keyCode, int shift);
    // The current cell moved for a navigation key: KeyDown heard the key on the cell before, this comes after.
    void KeyMoved();
    void KeyPress(int& keyAscii);
    void KeyUp(int& keyCode, int shift);
    void MouseDown(int button, int shift, double x, double y);
    void MouseMove(int button, int shift, double x, double y);
    void MouseUp(int button, int shift, double x, double y);
    void DragDrop(QWidget* source, double x, double y);
    // The user moved the grid with a scroll bar or the wheel; a move made by code (TopRow, a new current cell, a
    // change of size) raises nothing.
    void Scroll();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void changeEvent(QEvent* event) override;

private:
    friend class FlexGridDrag;
    // The look of one cell where it differs from its column's and the grid's.
    struct CellLook {
        OleColor back = 0; // 0: the grid's colour
        OleColor fore = 0;
        bool hasBack = false;
        bool hasFore = false;
        bool backSet = false; // a back colour set on the cell itself, over its row's shading
        bool bold = false;
        int alignment = -1; // -1: the column's
    };
    // One row. A long bound grid keeps nothing per cell: the texts come from the bound rows as they were when the
    // grid was filled, looks only where some were set, the shading of every other row as a band of its own.
    struct RowSlot {
        std::unique_ptr<std::optional<QString>[]> texts; // texts set on the row's cells; null: none
        int record = -1;                                 // the bound rows' row shown here; -1: none
        OleColor shade = 0;                              // the row's band of back colour, 0 none
        int shadeFrom = 0, shadeTo = -1;                 // over these columns
    };

    static quint64 lookKey(int row, int col) { return (quint64(quint32(row)) << 32) | quint32(col); }
    QString textAt(int row, int col) const;
    void setTextAt(int row, int col, const QString& text);
    const CellLook* lookAt(int row, int col) const;
    CellLook& lookFor(int row, int col);
    // The back colour a cell shows by its own look or its row's band; nothing: the grid's.
    std::optional<OleColor> backAt(int row, int col) const;
    // The fore colour a cell shows by its own look or its column's colouring; nothing: the grid's.
    std::optional<OleColor> foreAt(int row, int col) const;
    // Keeps the texts a row shows from its bound record before the record changes in the rows' table.
    void keepRowTexts(int row);
    void recordAboutToChange(quintptr table, int record);
    void dropBoundRows();
    // The looks moved as rows or columns move: each kept look's new place, or nothing to drop it.
    template <typename F> void moveLooks(F&& newPlace);
    void resizeCells(int rows, int cols);
    void checkRow(int row) const;
    void checkCol(int col) const;
    // The current cell and the selection's end, which a grid without rows or columns has none of.
    void checkCurrent() const;
    template <typename F> void forEachTarget(F&& apply);
    void moveCurrent(int row, int col, bool extend = false);
    void fillFromRecordset();
    int colWidthPx(int col) const;
    int rowHeightPx(int row) const;
    int defaultRowHeightPx() const;
    int cellAt(const QPoint& pos, int* row, int* col) const; // true when over a cell
    void updateMouseCell(const QPoint& pos);
    void ensureVisible(int row);
    void updateScrollBars();
    void changed();

    int m_rows = 2;
    int m_cols = 2;
    int m_fixedRows = 1;
    int m_fixedCols = 1;
    std::vector<RowSlot> m_slots;
    std::unordered_map<quint64, CellLook> m_looks; // by lookKey
    std::vector<int> m_boundField;                 // per column, the bound field its rows show; -1 none
    std::vector<QString> m_boundFormat;            // per column, the data format of its bound texts
    std::vector<RowColour> m_boundFore;            // per column, the colouring of its bound cells
    std::shared_ptr<const RowTable> m_boundTable;  // the bound rows the slots' records name
    QMetaObject::Connection m_rowChangeConnection;
    std::vector<int> m_colWidth; // twips, -1 default
    std::vector<int> m_colAlign;
    std::vector<int> m_rowHeight; // twips, -1 default
    int m_row = 1;
    int m_col = 1;
    int m_rowSel = 1;
    int m_colSel = 1;
    int m_topRow = 1;
    int m_mouseRow = 0;
    int m_mouseCol = 0;
    int m_fillStyle = 0;
    bool m_redraw = true;
    int m_selectionMode = 0;
    int m_highLight = 1;
    OleColor m_backColor = SysColor::WindowBackground;
    OleColor m_foreColor = SysColor::WindowText;
    OleColor m_backColorFixed = SysColor::ButtonFace;
    OleColor m_foreColorFixed = SysColor::ButtonText;
    OleColor m_backColorSel = SysColor::Highlight;
    OleColor m_foreColorSel = SysColor::HighlightText;
    OleColor m_backColorBkg = SysColor::ButtonShadow;
    OleColor m_gridColor = RGB(192, 192, 192);
    QString m_dataMember;
    QPointer<platform::DataSource> m_source;
    QMetaObject::Connection m_reboundConnection;
    RecordsetPtr m_recordset;
    bool m_leftPressed = false;
    bool m_scrollingFromCode = false;
    mutable int m_defaultRowHeight = -1;
};

} // namespace platform
