/*
 * Puts system errors into the interface's language from one table, which is compiled with either
 * the Windows or the POSIX codes. A code is looked up directly, while a text is compared with the
 * system's own text for the codes in the table. Both searches run from the top and stop at the
 * first match. An error without a row falls back to the system's words, or to the text that was
 * passed in.
 */
#include "systemcause.h"

#include <QCoreApplication>

#include <cerrno>
#include <iterator>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

// The sentence is the untranslated source text, which is also the lookup key for its translation,
// so changing a sentence here detaches it from translations made for the old wording.
struct TCause
{
    int code;
    const char *sentence; // translated in context "TSystemCause"
};

// The causes a user of the program meets: files, folders, disks and ports.
constexpr TCause Causes[] = {
#ifdef Q_OS_WIN
    {ERROR_FILE_NOT_FOUND, QT_TRANSLATE_NOOP("TSystemCause", "檔案不存在")},
    {ERROR_PATH_NOT_FOUND, QT_TRANSLATE_NOOP("TSystemCause", "路徑不存在")},
    {ERROR_ACCESS_DENIED, QT_TRANSLATE_NOOP("TSystemCause", "沒有權限")},
    {ERROR_SHARING_VIOLATION, QT_TRANSLATE_NOOP("TSystemCause", "另一個程式正在使用它")},
    {ERROR_LOCK_VIOLATION, QT_TRANSLATE_NOOP("TSystemCause", "另一個程式鎖住了它")},
    {ERROR_DISK_FULL, QT_TRANSLATE_NOOP("TSystemCause", "磁碟已滿")},
    {ERROR_HANDLE_DISK_FULL, QT_TRANSLATE_NOOP("TSystemCause", "磁碟已滿")},
    {ERROR_WRITE_PROTECT, QT_TRANSLATE_NOOP("TSystemCause", "磁碟有防寫保護")},
    {ERROR_FILENAME_EXCED_RANGE, QT_TRANSLATE_NOOP("TSystemCause", "檔名太長")},
    {ERROR_INVALID_NAME,
     QT_TRANSLATE_NOOP("TSystemCause", "檔名、資料夾名稱或磁碟標籤的語法不正確")},
    {ERROR_ALREADY_EXISTS, QT_TRANSLATE_NOOP("TSystemCause", "已經有這個名稱的檔案")},
    {ERROR_FILE_EXISTS, QT_TRANSLATE_NOOP("TSystemCause", "已經有這個名稱的檔案")},
    {ERROR_DIRECTORY, QT_TRANSLATE_NOOP("TSystemCause", "這是資料夾")},
    {ERROR_NOT_READY, QT_TRANSLATE_NOOP("TSystemCause", "裝置尚未就緒")},
    {ERROR_GEN_FAILURE, QT_TRANSLATE_NOOP("TSystemCause", "裝置沒有正常運作")},
#else
    {ENOENT, QT_TRANSLATE_NOOP("TSystemCause", "檔案或資料夾不存在")},
    {EACCES, QT_TRANSLATE_NOOP("TSystemCause", "沒有權限")},
    {EPERM, QT_TRANSLATE_NOOP("TSystemCause", "不允許這項操作")},
    {EISDIR, QT_TRANSLATE_NOOP("TSystemCause", "這是資料夾")},
    {ENOTDIR, QT_TRANSLATE_NOOP("TSystemCause", "路徑中有一段不是資料夾")},
    {ENAMETOOLONG, QT_TRANSLATE_NOOP("TSystemCause", "檔名太長")},
    {ENOSPC, QT_TRANSLATE_NOOP("TSystemCause", "磁碟已滿")},
    {EDQUOT, QT_TRANSLATE_NOOP("TSystemCause", "超過磁碟配額")},
    {EROFS, QT_TRANSLATE_NOOP("TSystemCause", "檔案系統是唯讀的")},
    {EEXIST, QT_TRANSLATE_NOOP("TSystemCause", "已經有這個名稱的檔案")},
    {ELOOP, QT_TRANSLATE_NOOP("TSystemCause", "符號連結的層數太多")},
    {EBUSY, QT_TRANSLATE_NOOP("TSystemCause", "裝置或資源正在使用中")},
    {EIO, QT_TRANSLATE_NOOP("TSystemCause", "輸入/輸出錯誤")},
    {ENOTTY, QT_TRANSLATE_NOOP("TSystemCause", "這個裝置不是串列埠或終端機")},
    {ENXIO, QT_TRANSLATE_NOOP("TSystemCause", "裝置不存在")},
    {ENODEV, QT_TRANSLATE_NOOP("TSystemCause", "裝置不存在")},
    {EFBIG, QT_TRANSLATE_NOOP("TSystemCause", "檔案太大")},
    {EMFILE, QT_TRANSLATE_NOOP("TSystemCause", "開啟的檔案太多")},
    {ETXTBSY, QT_TRANSLATE_NOOP("TSystemCause", "另一個程式正在使用它")},
    {EXDEV, QT_TRANSLATE_NOOP("TSystemCause", "不能跨越檔案系統")},
#endif
};

} // namespace

QString SystemCauseText(int code)
{
    for (const TCause &cause : Causes)
        if (cause.code == code)
            return QCoreApplication::translate("TSystemCause", cause.sentence);
    return qt_error_string(code);
}

// Works backwards from a text to its code. In an English locale on POSIX, "Is a directory" equals
// the system's text for EISDIR and comes back as 這是資料夾. The whole text has to match: one with a
// file name around the cause is returned unchanged.
QString SystemCauseText(const QString &said)
{
    // qt_error_string gives the system's own text (on Windows maybe with a closing period).
    const auto bare = [](QString text) {
        // Outer spaces go first, since a space or line end after the period would hide it from
        // endsWith: "Access is denied. " becomes "Access is denied".
        text = text.trimmed();
        while (text.endsWith(QLatin1Char('.')))
            text.chop(1);
        return text;
    };
    const QString text = bare(said);
    // A text of only spaces or periods has nothing to compare and could only equal an empty system
    // text.
    if (text.isEmpty())
        return said;
    // The system's texts are asked for on each call and get the same trimming as the input, so a
    // closing period on one side alone does not prevent a match.
    for (const TCause &cause : Causes)
        if (bare(qt_error_string(cause.code)) == text)
            return QCoreApplication::translate("TSystemCause", cause.sentence);
    return said;
}
