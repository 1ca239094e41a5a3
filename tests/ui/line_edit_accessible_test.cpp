// SPDX-License-Identifier: GPL-3.0-or-later

// What a screen reader learns of a line edit: the whole text in one attribute run, so that a
// reader that joins the runs into the line it speaks hears every character.

#include "ui/line_edit_accessible.h"

#include <QAccessible>
#include <QIntValidator>
#include <QLineEdit>
#include <QTest>

using molverix::ui::installLineEditAccessible;

namespace {

// Qt keeps the interface in its own cache and drops it with the edit, so callers use the pointer
// while the edit lives and do not delete it.
QAccessibleInterface* interfaceOf(QLineEdit* edit) {
    return QAccessible::queryAccessibleInterface(edit);
}

// The attribute run at `offset` as "start-end".
QString runAt(QAccessibleTextInterface* text, int offset) {
    // Both bounds start at -1, so an implementation that leaves them untouched gives "-1--1",
    // which matches no expected run.
    int start = -1;
    int end = -1;
    text->attributes(offset, &start, &end);
    return QStringLiteral("%1-%2").arg(start).arg(end);
}

} // namespace

class LineEditAccessibleTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once before the test functions, so the interfaces they query are created
    // after the installation.
    void initTestCase() { installLineEditAccessible(); }
    void wholeTextInOneRun();
    void passwordTextIsNotRead();
    void changesGoThroughTheEdit();
};

void LineEditAccessibleTest::wholeTextInOneRun() {
    struct Case {
        const char* name;
        QString text;
    };
    const Case cases[] = {
        {"a mass", QStringLiteral("31.97166")},
        {"one digit", QStringLiteral("2")},
        {"empty", QString()},
        {"Cyrillic", QString::fromUtf8("Масса")},
    };
    for (const Case& c : cases) {
        QLineEdit edit;
        edit.setAccessibleName(QStringLiteral("Mass, line 2"));
        edit.setText(c.text);
        // Selecting everything prepares the caret and selection checks below. An empty text has
        // nothing to select, so there the selection count is 0 and the range reads 0-0.
        edit.selectAll();
        QAccessibleInterface* face = interfaceOf(&edit);
        QVERIFY2(face != nullptr && face->textInterface() != nullptr, c.name);
        QAccessibleTextInterface* text = face->textInterface();
        // The size counts UTF-16 units, the unit of the interface's offsets, so the five Cyrillic
        // letters give 5, not their UTF-8 byte count.
        const int n = static_cast<int>(c.text.size());
        QCOMPARE(face->role(), QAccessible::EditableText);
        QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Mass, line 2"));
        QCOMPARE(face->text(QAccessible::Value), c.text);
        QVERIFY2(face->state().editable && face->state().selectableText, c.name);
        QCOMPARE(text->characterCount(), n);
        QCOMPARE(text->text(0, n), c.text);
        // Probes the first character, the last one and the position after the end. "31.97166" is
        // asked at 0, 7 and 8 and must answer "0-8" each time; the empty text is asked at -1 too
        // and must answer "0-0".
        for (int offset : {0, n - 1, n}) {
            QCOMPARE(runAt(text, offset), QStringLiteral("0-%1").arg(n));
        }
        int start = -1;
        int end = -1;
        // The line at the caret, which selecting all puts at the end.
        QCOMPARE(text->textAtOffset(-2, QAccessible::LineBoundary, &start, &end), c.text);
        QCOMPARE(text->selectionCount(), n > 0 ? 1 : 0);
        text->selection(0, &start, &end);
        QCOMPARE(QStringLiteral("%1-%2").arg(start).arg(end), QStringLiteral("0-%1").arg(n));
    }
}

// The value may show the mask, one asterisk for each of the six characters, while the text
// interface gives out nothing.
void LineEditAccessibleTest::passwordTextIsNotRead() {
    QLineEdit edit;
    edit.setEchoMode(QLineEdit::Password);
    edit.setText(QStringLiteral("secret"));
    QAccessibleInterface* face = interfaceOf(&edit);
    QAccessibleTextInterface* text = face->textInterface();
    QVERIFY(face->state().passwordEdit);
    QCOMPARE(face->text(QAccessible::Value), QStringLiteral("******"));
    QCOMPARE(text->text(0, 6), QString());
    // Starting from 0 makes the -1 expected below proof that the call wrote the bound.
    int start = 0;
    int end = 0;
    QCOMPARE(text->textAtOffset(0, QAccessible::LineBoundary, &start, &end), QString());
    QCOMPARE(start, -1);
}

void LineEditAccessibleTest::changesGoThroughTheEdit() {
    QLineEdit edit;
    // The validator belongs to the edit and goes with it. Its range of 0 to 99 admits the 42 made
    // by the next insertion.
    edit.setValidator(new QIntValidator(0, 99, &edit));
    edit.setText(QStringLiteral("4"));
    QAccessibleInterface* face = interfaceOf(&edit);
    QAccessibleEditableTextInterface* editable = face->editableTextInterface();
    QVERIFY(editable != nullptr);
    editable->insertText(1, QStringLiteral("2"));
    QCOMPARE(edit.text(), QStringLiteral("42"));
    editable->insertText(0, QStringLiteral("x")); // the validator refuses "x42"
    QCOMPARE(edit.text(), QStringLiteral("42"));
    face->setText(QAccessible::Value, QStringLiteral("7"));
    QCOMPARE(edit.text(), QStringLiteral("7"));
    edit.setReadOnly(true);
    QVERIFY(face->state().readOnly && !face->state().editable);
    // A read-only edit refuses changes through the interface as well, so the 7 must survive the
    // deletion.
    editable->deleteText(0, 1);
    QCOMPARE(edit.text(), QStringLiteral("7"));
}

QTEST_MAIN(LineEditAccessibleTest)
#include "line_edit_accessible_test.moc"
