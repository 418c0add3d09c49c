#include "profiledocument.h"

#include "profileedits.h"

#include "profile/profilefile.h"

#include <QFileInfo>
#include <QUndoStack>

TProfileDocument::TProfileDocument(int year, QObject *parent)
    : QObject(parent), m_profile(NewProfile(year).value_or(Profile{}))
{
    Setup();
}

TProfileDocument::TProfileDocument(Profile profile, const QString &path,
                                   std::optional<TFileStamp> stamp, QObject *parent)
    : QObject(parent), m_profile(std::move(profile)), m_path(path), m_stamp(std::move(stamp))
{
    Setup();
}

TProfileDocument::~TProfileDocument() = default;

void TProfileDocument::Setup()
{
    m_edits = new TProfileEdits(&m_profile, this);
    // A new profile (or one handed in unsaved) has no saved state to return to. From here on the
    // stack alone says whether the document is modified.
    if (m_profile.Modified)
        UndoStack()->resetClean();
    connect(UndoStack(), &QUndoStack::indexChanged, this, &TProfileDocument::Changed);
    connect(UndoStack(), &QUndoStack::cleanChanged, this, &TProfileDocument::Changed);
}

QUndoStack *TProfileDocument::UndoStack() const
{
    return m_edits->UndoStack();
}

bool TProfileDocument::IsModified() const
{
    return !UndoStack()->isClean();
}

void TProfileDocument::SetNewTitle(const QString &title)
{
    m_profile.Title = title;
    emit Changed();
}

bool TProfileDocument::ChangedSinceRead(const QString &path) const
{
    return !m_path.isEmpty() && SameFile(path, m_path) && m_stamp &&
           !FileUnchanged(path, *m_stamp, MaxProfileFileSize);
}

bool TProfileDocument::Save(const QString &fileName, QString *error)
{
    // The writer sets the title from the file's name only once the file is complete.
    if (!WriteProfileFile(m_profile, fileName, error))
        return false;
    m_stamp = TakeFileStamp(fileName, MaxProfileFileSize);
    m_path = QFileInfo(fileName).absoluteFilePath();
    UndoStack()->setClean();
    emit Changed();
    return true;
}
