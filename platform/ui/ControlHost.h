#pragma once

#include "platform/ui/Font.h"
#include "platform/ui/PropertyBag.h"
#include "platform/ui/Surface.h"

#include <QStringList>
#include <QWidget>

namespace platform {

// A widget that shows a drawing Surface of its own size. Without persistent drawing it asks for a repaint
// (Paint) each time the window system shows it; with it, it shows what was drawn.
class SurfaceWidget : public QWidget {
    Q_OBJECT
public:
    explicit SurfaceWidget(QWidget* parent = nullptr);

    Surface& surface() { return m_surface; }
    const Surface& surface() const { return m_surface; }
    // Shows what the surface holds now.
    void Refresh();

Q_SIGNALS:
    // The host's paint notification, for a window that draws into a picture box.
    void paintRequested();

protected:
    // The paint notification of an owner-drawn control: draw the whole face into the surface.
    virtual void UserControl_Paint() {}
    virtual void UserControl_Resize() {}

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    Surface m_surface;
    bool m_painting = false;
};

// A picture box: a surface that a window draws into (the side bar's gradient, a caption turned upward).
class PictureBox : public SurfaceWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);
};

// Docking of a control to an edge of its container.
namespace Align {
constexpr int None = 0, Top = 1, Bottom = 2, Left = 3, Right = 4;
} // namespace Align

// The host services of an owner-drawn control: its surface, the stored property set with the change notice,
// user mode, the ambient font, docking, tooltip text, access keys, the default and cancel buttons of the window,
// and the focus, mouse and key notifications with the original platform's values (coordinates in the surface's
// scale units). A control overrides the UserControl_ notifications it handles.
class UserControl : public SurfaceWidget {
    Q_OBJECT
public:
    explicit UserControl(QWidget* parent = nullptr);

    // Run time (true) or design time (false); the programs run; tests may check design-time behaviour.
    bool UserMode() const { return m_userMode; }
    void setUserMode(bool userMode) { m_userMode = userMode; }
    // The container's font: the window's font, or the surface font of a containing control.
    StdFont AmbientFont() const;

    int AlignValue() const { return m_align; }
    void setAlign(int align); // docks the control to the container's edge and keeps it there
    QString ToolTipText() const { return toolTip(); }
    void setToolTipText(const QString& text) { setToolTip(text); }

    // The characters that, with Alt, reach UserControl_AccessKeyPress.
    QString AccessKeys() const { return m_accessKeys; }
    void setAccessKeys(const QString& keys) { m_accessKeys = keys; }
    // The window's default button (Enter presses it) and cancel button (Escape presses it).
    bool isDefault() const;
    void setDefault(bool on);
    bool isCancel() const;
    void setCancel(bool on);

    // Placing the control: a new one runs InitProperties; a stored one reads its set. Saving writes it.
    void InitNew();
    void Load(const PropertyBag& stored);
    PropertyBag Save();

    // Tells the host that a stored property changed.
    void PropertyChanged(const QString& name);
    // The names signalled so far (for the window that stores the set).
    const QStringList& changedProperties() const { return m_changed; }
    void clearChangedProperties() { m_changed.clear(); }

    // The access key or the default/cancel key reached this control (13 Enter, 27 Escape, else the character).
    void pressAccessKey(int keyAscii) { UserControl_AccessKeyPress(keyAscii); }

    // The window's view of the control, the same for every control: place and size in twips, visibility (its
    // own setting, whether or not the window is shown) and the front-to-back order (0 to the front, 1 to the
    // back).
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void setLeft(int twips);
    void setTop(int twips);
    void setWidth(int twips);
    void setHeight(int twips);
    void Move(int left, int top = -1, int width = -1, int height = -1); // -1 keeps a value
    bool Visible() const;
    void ZOrder(int position = 0);

Q_SIGNALS:
    void propertyChanged(const QString& name);
    void gotFocus();
    void lostFocus();

protected:
    virtual void UserControl_InitProperties() {}
    virtual void UserControl_ReadProperties(const PropertyBag& bag) {}
    virtual void UserControl_WriteProperties(PropertyBag& bag) {}
    virtual void UserControl_GotFocus() {}
    virtual void UserControl_LostFocus() {}
    virtual void UserControl_Click() {}
    virtual void UserControl_DblClick() {}
    virtual void UserControl_MouseDown(int button, int shift, double x, double y) {}
    virtual void UserControl_MouseMove(int button, int shift, double x, double y) {}
    virtual void UserControl_MouseUp(int button, int shift, double x, double y) {}
    virtual void UserControl_KeyDown(int& keyCode, int shift) {}
    virtual void UserControl_KeyPress(int& keyAscii) {}
    virtual void UserControl_KeyUp(int& keyCode, int shift) {}
    virtual void UserControl_AccessKeyPress(int keyAscii) {}
    virtual void UserControl_Show() {}
    virtual void UserControl_Hide() {}

    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void dock();

    bool m_userMode = true;
    int m_align = Align::None;
    QString m_accessKeys;
    QStringList m_changed;
    bool m_pressed = false;
};

// The shape control of the windows: a rectangle (or rounded rectangle, oval) with a border, transparent or
// filled, drawn beneath the controls placed over it; it takes no mouse input.
class Shape : public QWidget {
    Q_OBJECT
public:
    enum ShapeKind { Rectangle = 0, Square = 1, Oval = 2, Circle = 3, RoundedRectangle = 4, RoundedSquare = 5 };

    explicit Shape(QWidget* parent = nullptr);
    // A borderless rectangle filled with one colour, placed in twips: the title band of the borderless windows.
    static Shape* band(QWidget* parent, const QString& name, OleColor fill, int left, int top, int width, int height);

    int ShapeValue() const { return m_shape; }
    void setShape(int shape);
    int BackStyle() const { return m_backStyle; } // 0 transparent, 1 opaque
    void setBackStyle(int style);
    OleColor BackColor() const { return m_backColor; }
    void setBackColor(OleColor color);
    OleColor BorderColor() const { return m_borderColor; }
    void setBorderColor(OleColor color);
    int BorderWidth() const { return m_borderWidth; }
    void setBorderWidth(int width);
    int BorderStyle() const { return m_borderStyle; } // 0 none, 1 solid
    void setBorderStyle(int style);
    int FillStyle() const { return m_fillStyle; }
    void setFillStyle(int style);
    OleColor FillColor() const { return m_fillColor; }
    void setFillColor(OleColor color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_shape = Rectangle;
    int m_backStyle = 0;
    OleColor m_backColor = SysColor::WindowBackground;
    OleColor m_borderColor = SysColor::WindowText;
    int m_borderWidth = 1;
    int m_borderStyle = 1;
    int m_fillStyle = Fill::Transparent;
    OleColor m_fillColor = 0;
};

} // namespace platform
