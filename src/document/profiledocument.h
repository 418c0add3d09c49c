#pragma once

// One open profile, without a window: the profile, the file it belongs to, its undo stack and the
// edits that change it. The document owns the stack and tells every change by one signal,
// Changed. Windows show a document and change it only through Edits(): the profile is theirs to
// read, never to change beside the stack. The frame saves it. Whether it is modified is the undo
// stack's word alone: clean at the state last opened or saved, so undoing back to that state leaves
// it unmodified. A new profile (or one handed in modified) has no such state and stays modified
// until it is saved. Used on one thread; a transmission is given a copy of the profile, never a
// reference into a document.

#include "profileedits.h"

#include "files/filechecks.h"
#include "profile/profile.h"

#include <QObject>
#include <QString>

#include <optional>

class QUndoStack;

// What changed in a document.
struct TDocumentChange
{
    // Where an edit, its undo or its redo changed the profile; nothing when the modified state, the
    // title or the file changed.
    std::optional<TEditPlace> Place;
    // Whether a window should move to Place: false the first time, when the user is still there.
    bool Reveal = false;
};

class TProfileDocument : public QObject
{
    Q_OBJECT
public:
    // A new profile of the year (NewProfile; a year it refuses gives the empty profile), no file.
    explicit TProfileDocument(int year, QObject *parent = nullptr);
    // A profile read from the file at path (empty for none); stamp is what the file was when it
    // was read, so a save onto it can tell another program's change in between.
    TProfileDocument(Profile profile, const QString &path,
                     std::optional<TFileStamp> stamp = std::nullopt, QObject *parent = nullptr);
    ~TProfileDocument() override;

    // The profile, for reading and for the views; it changes only through Edits().
    const Profile &profile() const { return m_profile; }
    // The full path of the file the profile was opened from or last saved to; empty for a new one.
    const QString &FilePath() const { return m_path; }
    // What that file was when this document read or last wrote it; nothing for a new profile.
    const std::optional<TFileStamp> &FileStamp() const { return m_stamp; }
    // The caption, without the modified mark: the file's name, or the new profile's title.
    const QString &Title() const { return m_profile.Title; }
    // A new profile's caption, numbered by the frame among the new ones ("新計劃檔 2").
    void SetNewTitle(const QString &title);

    TProfileEdits *Edits() const { return m_edits; }
    QUndoStack *UndoStack() const { return m_stack; }
    bool IsModified() const;

    // Whether writing to path would overwrite a change another program made: path is this
    // document's own file and it is no longer what the document read or last wrote.
    bool ChangedSinceRead(const QString &path) const;
    // Writes the profile to fileName (as WriteProfileFile: replaced only once complete). Then the
    // document belongs to that file (Save As moves it there), takes its stamp and is unmodified.
    // On failure returns false with the message in *error; the document stays as it was, still
    // modified, and so does the file.
    [[nodiscard]] bool Save(const QString &fileName, QString *error);

signals:
    // The one signal of a change: after every edit, undo and redo, with the place it changed; and
    // without a place once the stack has moved, and when the modified state, the title or the file
    // changed.
    void Changed(const TDocumentChange &change);

private:
    void Setup();

    Profile m_profile;
    QString m_path;
    std::optional<TFileStamp> m_stamp;
    QUndoStack *m_stack = nullptr;
    TProfileEdits *m_edits = nullptr;
};
