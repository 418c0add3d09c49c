; The installer's and the uninstaller's own texts, in both of its languages (NSIS's language files
; give the rest). Included by NSIS.template.in after the languages.

LangString WelcomeNew ${LANG_ENGLISH} "Setup will install ORVEL ${VERSION} on this computer.$\r$\n$\r$\nORVEL prepares the year's time programme of bell and clock stations and loads it into them.$\r$\n$\r$\nClick Next to continue."
LangString WelcomeNew ${LANG_TRADCHINESE} "安裝程式將在這台電腦上安裝 ORVEL ${VERSION}。$\r$\n$\r$\nORVEL 為打鈴及時鐘站台編排全年的時間計劃，並傳輸到各站台。$\r$\n$\r$\n按「下一步(N)」繼續。"

LangString WelcomeUpdate ${LANG_ENGLISH} "ORVEL $OldVersion is installed in $OldFolder. Setup will update it to ORVEL ${VERSION}.$\r$\n$\r$\nYour settings, transmission history and profiles are kept, and there is no need to uninstall first.$\r$\n$\r$\nClose ORVEL if it is running, then click Next to continue."
LangString WelcomeUpdate ${LANG_TRADCHINESE} "這台電腦已在 $OldFolder 安裝 ORVEL $OldVersion，安裝程式將把它更新為 ORVEL ${VERSION}。$\r$\n$\r$\n您的設定、傳輸歷史和計劃檔都會保留，不必先解除安裝。$\r$\n$\r$\n如果 ORVEL 正在執行，請先關閉它，再按「下一步(N)」繼續。"

; NSIS's own Chinese text names the browse button 瀏覽(B), which is 瀏覽(R) on the page.
LangString DirectoryText ${LANG_ENGLISH} "Setup will install ORVEL in the following folder. To install in a different folder, click Browse and select another folder. Click Next to continue."
LangString DirectoryText ${LANG_TRADCHINESE} "安裝程式會將 ORVEL 安裝在以下資料夾。要安裝到不同的資料夾，按「瀏覽(R)...」並選擇其他資料夾。按「下一步(N)」繼續。"

LangString OptionsTitle ${LANG_ENGLISH} "Choose Options"
LangString OptionsTitle ${LANG_TRADCHINESE} "選擇安裝選項"
LangString OptionsSubtitle ${LANG_ENGLISH} "Choose the shortcuts and whether orvel-cli runs in a command prompt."
LangString OptionsSubtitle ${LANG_TRADCHINESE} "選擇要建立的捷徑，以及是否能在命令提示字元執行 orvel-cli。"
LangString DesktopOption ${LANG_ENGLISH} "Create a &desktop shortcut"
LangString DesktopOption ${LANG_TRADCHINESE} "在桌面建立 ORVEL 捷徑(&D)"
LangString PathOptionAllUsers ${LANG_ENGLISH} "Add ORVEL's folder to the &PATH of every user, so that orvel-cli runs in a command prompt"
LangString PathOptionAllUsers ${LANG_TRADCHINESE} "將 ORVEL 的資料夾加入所有使用者的 PATH，以便在命令提示字元執行 orvel-cli(&P)"
LangString PathOptionUser ${LANG_ENGLISH} "Add ORVEL's folder to your &PATH, so that orvel-cli runs in a command prompt"
LangString PathOptionUser ${LANG_TRADCHINESE} "將 ORVEL 的資料夾加入您的 PATH，以便在命令提示字元執行 orvel-cli(&P)"
LangString SettingsNote ${LANG_ENGLISH} "Each user's settings (ORVEL.INI) and transmission history are kept in that user's own folder, %LOCALAPPDATA%\orvel; profiles are saved in Documents unless another folder is chosen."
LangString SettingsNote ${LANG_TRADCHINESE} "每位使用者的設定 (ORVEL.INI) 和傳輸歷史都保存在該使用者自己的資料夾 %LOCALAPPDATA%\orvel；計劃檔預設存在「文件」資料夾。"

LangString PathTooLong ${LANG_ENGLISH} "ORVEL's folder was not added to the PATH: the PATH is longer than this installer can change safely, so it is left as it was. orvel-cli is in $INSTDIR."
LangString PathTooLong ${LANG_TRADCHINESE} "沒有把 ORVEL 的資料夾加入 PATH：PATH 太長，安裝程式無法安全地修改，所以保持原樣。orvel-cli 在 $INSTDIR。"
LangString PathLeft ${LANG_ENGLISH} "The PATH is longer than this uninstaller can change safely, so it is left as it was."
LangString PathLeft ${LANG_TRADCHINESE} "PATH 太長，解除安裝程式無法安全地修改，所以保持原樣。"

LangString NeedsAdministrator ${LANG_ENGLISH} "ORVEL is installed for every user of this computer, in $OldFolder. To update it, start this installer as an administrator."
LangString NeedsAdministrator ${LANG_TRADCHINESE} "ORVEL 已為這台電腦的所有使用者安裝在 $OldFolder。要更新它，請以系統管理員身分執行這個安裝程式。"
LangString UnNeedsAdministrator ${LANG_ENGLISH} "ORVEL is installed for every user of this computer. To uninstall it, start the uninstaller as an administrator."
LangString UnNeedsAdministrator ${LANG_TRADCHINESE} "ORVEL 是為這台電腦的所有使用者安裝的。要解除安裝，請以系統管理員身分執行解除安裝程式。"

LangString RemovingOld ${LANG_ENGLISH} "Removing the programs of ORVEL $OldVersion (your settings stay)"
LangString RemovingOld ${LANG_TRADCHINESE} "移除 ORVEL $OldVersion 的程式 (您的設定會保留)"

LangString UninstalledKept ${LANG_ENGLISH} "ORVEL has been removed from this computer.$\r$\n$\r$\nYour settings, transmission history and profiles are kept: the settings and the history in $LOCALAPPDATA\orvel, the profiles where you saved them. Installing ORVEL again finds them."
LangString UninstalledKept ${LANG_TRADCHINESE} "ORVEL 已從這台電腦移除。$\r$\n$\r$\n您的設定、傳輸歷史和計劃檔都保留著：設定和傳輸歷史在 $LOCALAPPDATA\orvel，計劃檔在您存放的地方。再次安裝 ORVEL 時會繼續使用它們。"
LangString UninstalledKeptBeside ${LANG_ENGLISH} "The settings file ORVEL.INI that an earlier version kept beside the programs stays in $INSTDIR."
LangString UninstalledKeptBeside ${LANG_TRADCHINESE} "舊版存放在程式旁的設定檔 ORVEL.INI 仍保留在 $INSTDIR。"

; NSIS's own Chinese text names the Ignore button 忽略, which is 略過 on Windows' message box.
LangString FileError ${LANG_ENGLISH} "Cannot write the file$\r$\n$\r$\n$0$\r$\n$\r$\nIf ORVEL is running, close it first. Click Retry to try again, Ignore to skip this file, or Abort to stop the installation."
LangString FileError ${LANG_TRADCHINESE} "無法寫入檔案$\r$\n$\r$\n$0$\r$\n$\r$\n如果 ORVEL 正在執行，請先關閉它。按「重試」再試一次，按「略過」略過這個檔案，或按「中止」停止安裝。"
LangString FileErrorNoIgnore ${LANG_ENGLISH} "Cannot write the file$\r$\n$\r$\n$0$\r$\n$\r$\nIf ORVEL is running, close it first. Click Retry to try again, or Cancel to stop the installation."
LangString FileErrorNoIgnore ${LANG_TRADCHINESE} "無法寫入檔案$\r$\n$\r$\n$0$\r$\n$\r$\n如果 ORVEL 正在執行，請先關閉它。按「重試」再試一次，或按「取消」停止安裝。"

LangString StillRunning ${LANG_ENGLISH} "ORVEL is running ($1 in $R8). Close it, then click Retry. Cancel stops the installation with nothing changed."
LangString StillRunning ${LANG_TRADCHINESE} "ORVEL 正在執行 ($R8 中的 $1)。請先關閉它，再按「重試」。按「取消」會停止安裝，不做任何變更。"
LangString StillRunningStopped ${LANG_ENGLISH} "Stopped: ORVEL is running. Nothing was changed."
LangString StillRunningStopped ${LANG_TRADCHINESE} "已停止：ORVEL 正在執行，沒有做任何變更。"
