#pragma once
// The column of eclipse markers beside a list of moon phases: one small disc
// per listed lunation, drawn level with its row.
#include <QList>
#include <QWidget>

class QListWidget;

class TEclipseMarkers : public QWidget {
    Q_OBJECT

public:
    enum TKind { mkNone, mkSolarPartial, mkSolarCentral, mkLunarPenumbral, mkLunarPartial, mkLunarTotal };

    TEclipseMarkers(QListWidget *Rows, int Count, QWidget *parent = nullptr);
    void Clear();
    void SetKind(int Index, TKind Kind);
    TKind Kind(int Index) const { return kinds_.value(Index, mkNone); }
    int VisibleCount() const;
    QSize sizeHint() const override { return {18, 60}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QListWidget *rows_;
    QList<TKind> kinds_;
};
