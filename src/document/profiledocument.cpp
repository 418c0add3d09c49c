#include "profiledocument.h"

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

TProfileDocument::~TProfileDocument()
{
    // The commands point to the edits: they go first, and the stack's clearing is no change.
    disconnect(m_stack, nullptr, this, nullptr);
    delete m_stack;
}

void TProfileDocument::Setup()
{
    m_stack = new QUndoStack(this);
    m_edits = new TProfileEdits(
        &m_profile, m_stack,
        [this](const TEditPlace &place, bool reveal) {
            emit Changed({place, reveal});
        },
        this);
    // A new profile (or one handed in unsaved) has no saved state to return to. From here on the
    // stack alone says whether the document is modified.
    if (m_profile.Modified)
        m_stack->resetClean();
    connect(m_stack, &QUndoStack::indexChanged, this, [this] { emit Changed({}); });
    connect(m_stack, &QUndoStack::cleanChanged, this, [this] { emit Changed({}); });
}

bool TProfileDocument::IsModified() const
{
    return !UndoStack()->isClean();
}

void TProfileDocument::SetNewTitle(const QString &title)
{
    m_profile.Title = title;
    emit Changed({});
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
    m_stack->setClean();
    emit Changed({});
    return true;
}
