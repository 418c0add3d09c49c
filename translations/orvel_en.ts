<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_TW">
<context>
    <name>Profile</name>
    <message>
        <source>新計劃檔</source>
        <translation>New profile</translation>
    </message>
</context>
<context>
    <name>TAlarm</name>
    <message>
        <source>關</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>開</source>
        <translation>On</translation>
    </message>
</context>
<context>
    <name>TAlarmEditors</name>
    <message>
        <source>時間</source>
        <translation>Time</translation>
    </message>
</context>
<context>
    <name>TAlarmGrid</name>
    <message>
        <source>編號</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>狀態</source>
        <translation>State</translation>
    </message>
    <message>
        <source>時間</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>音效</source>
        <translation>Sound</translation>
    </message>
    <message>
        <source>控制點</source>
        <translation>Relay</translation>
    </message>
    <message>
        <source>說明</source>
        <translation>Description</translation>
    </message>
</context>
<context>
    <name>TConfigForm</name>
    <message>
        <source>設定</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>時間格式</source>
        <translation>Time format</translation>
    </message>
    <message>
        <source>24小時制</source>
        <translation>24-hour</translation>
    </message>
    <message>
        <source>12小時制</source>
        <translation>12-hour</translation>
    </message>
    <message>
        <source>傳輸方式</source>
        <translation>Transmission</translation>
    </message>
    <message>
        <source>串列</source>
        <translation>Serial</translation>
    </message>
    <message>
        <source>TCP/IP : 通訊埠</source>
        <translation>TCP/IP : port</translation>
    </message>
    <message>
        <source>系統</source>
        <translation>System</translation>
    </message>
    <message>
        <source>站號</source>
        <translation>Station</translation>
    </message>
    <message>
        <source>說明</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>傳輸</source>
        <translation>Stations</translation>
    </message>
    <message>
        <source>音效</source>
        <translation>Sounds</translation>
    </message>
    <message>
        <source>未命名</source>
        <translation>Unnamed</translation>
    </message>
</context>
<context>
    <name>TDayPlan</name>
    <message>
        <source>休假日</source>
        <translation>Holiday</translation>
    </message>
    <message>
        <source>列舉日</source>
        <translation>Listed day</translation>
    </message>
    <message>
        <source>工作日</source>
        <translation>Work day</translation>
    </message>
    <message>
        <source>工作日 %1 天</source>
        <translation>Work days: %1</translation>
    </message>
    <message>
        <source>休假日 %1 天</source>
        <translation>Holidays: %1</translation>
    </message>
    <message>
        <source>列舉日 %1 天</source>
        <translation>Listed days: %1</translation>
    </message>
    <message>
        <source>週休二日</source>
        <translation>Weekend</translation>
    </message>
</context>
<context>
    <name>TDialogs</name>
    <message>
        <source>儲存</source>
        <translation>Save</translation>
    </message>
</context>
<context>
    <name>TLanguageBox</name>
    <message>
        <source>語言</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>變更的語言在下次啟動 ORVEL 時生效。</source>
        <translation>A new language is used from the next start of ORVEL.</translation>
    </message>
</context>
<context>
    <name>TMainForm</name>
    <message>
        <source>專案檔(*.xml) (*.[xX][mM][lL])</source>
        <translation>Profiles (*.xml) (*.[xX][mM][lL])</translation>
    </message>
    <message>
        <source>檔案 (&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>開新檔案</source>
        <translation>New</translation>
    </message>
    <message>
        <source>開啟舊檔</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>儲存檔案</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>另存新檔</source>
        <translation>Save As</translation>
    </message>
    <message>
        <source>關閉檔案</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>關閉所有檔案</source>
        <translation>Close All</translation>
    </message>
    <message>
        <source>統計</source>
        <translation>Statistics</translation>
    </message>
    <message>
        <source>結束</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>工具 (&amp;T)</source>
        <translation>&amp;Tools</translation>
    </message>
    <message>
        <source>選項</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>網路對時</source>
        <translation>Network Time</translation>
    </message>
    <message>
        <source>調整系統時間</source>
        <translation>Adjust System Time</translation>
    </message>
    <message>
        <source>傳輸</source>
        <translation>Transmit</translation>
    </message>
    <message>
        <source>視窗 (&amp;W)</source>
        <translation>&amp;Window</translation>
    </message>
    <message>
        <source>水平並排</source>
        <translation>Tile Horizontally</translation>
    </message>
    <message>
        <source>垂直並排</source>
        <translation>Tile Vertically</translation>
    </message>
    <message>
        <source>重疊顯示</source>
        <translation>Cascade</translation>
    </message>
    <message>
        <source>排列圖示</source>
        <translation>Arrange Icons</translation>
    </message>
    <message>
        <source>縮到最小</source>
        <translation>Minimize All</translation>
    </message>
    <message>
        <source>說明 (&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>關於 ORVEL</source>
        <translation>About ORVEL</translation>
    </message>
    <message>
        <source>無法記住視窗位置: %1</source>
        <translation>The window position could not be remembered: %1</translation>
    </message>
    <message>
        <source>ORVEL %1

鐘聲與時鐘站台的年度時間計劃編輯與傳輸程式。

授權: %2
Qt %3</source>
        <translation>ORVEL %1

Prepares the yearly time programme of bell and clock stations and loads it into them.

Licence: %2
Qt %3</translation>
    </message>
</context>
<context>
    <name>TPlanGrid</name>
    <message>
        <source>工作日</source>
        <translation>Work day</translation>
    </message>
    <message>
        <source>休假日</source>
        <translation>Holiday</translation>
    </message>
    <message>
        <source>列舉日</source>
        <translation>Listed day</translation>
    </message>
    <message>
        <source>說明文字</source>
        <translation>Remark</translation>
    </message>
    <message>
        <source>內容</source>
        <translation>Properties</translation>
    </message>
    <message>
        <source>輸入文字</source>
        <translation>Enter the text</translation>
    </message>
    <message>
        <source>沒有啟用的定時。</source>
        <translation>No alarm is switched on.</translation>
    </message>
    <message>
        <source>%1
日數 : %2
週數 : %3</source>
        <translation>%1
Day of the year : %2
Week : %3</translation>
    </message>
</context>
<context>
    <name>TProfileEdits</name>
    <message>
        <source>說明文字</source>
        <translation>Remark</translation>
    </message>
    <message>
        <source>全選</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>反向全選</source>
        <translation>Invert Selection</translation>
    </message>
    <message>
        <source>變更年份</source>
        <translation>Change Year</translation>
    </message>
    <message>
        <source>正點報時</source>
        <translation>Hourly Chime</translation>
    </message>
</context>
<context>
    <name>TProfileFile</name>
    <message>
        <source>檔案格式不正確</source>
        <translation>The file format is not correct</translation>
    </message>
</context>
<context>
    <name>TProfileForm</name>
    <message>
        <source>年曆</source>
        <translation>Year Plan</translation>
    </message>
    <message>
        <source>1.編輯欲設定的時間、音效、控制點及說明文字。
2.在【狀態】欄位雙擊滑鼠左鍵以啟動或關閉此段定時。</source>
        <translation>1. Edit the time, sound, relay and description of each alarm.
2. Double-click an alarm in the &quot;State&quot; column to switch it on or off.</translation>
    </message>
    <message>
        <source>每日定時</source>
        <translation>Daily Alarms</translation>
    </message>
    <message>
        <source>正點報時</source>
        <translation>Hourly Chime</translation>
    </message>
    <message>
        <source>編輯 (&amp;E)</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>復原</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>重做</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>全選</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>反向全選</source>
        <translation>Invert Selection</translation>
    </message>
    <message>
        <source>變更年份</source>
        <translation>Change Year</translation>
    </message>
    <message>
        <source>西元年份</source>
        <translation>Year</translation>
    </message>
    <message>
        <source>檔案尚未儲存,確定要結束?</source>
        <translation>The file has not been saved. Close it without saving?</translation>
    </message>
</context>
<context>
    <name>TScomDialogForm</name>
    <message>
        <source>選擇串列通訊埠</source>
        <translation>Choose the Serial Port</translation>
    </message>
</context>
<context>
    <name>TSerialLine</name>
    <message>
        <source>請以有權使用此裝置的使用者執行</source>
        <translation>run the program as a user who may use this device</translation>
    </message>
    <message>
        <source>&lt;使用者名稱&gt;</source>
        <translation>&lt;user name&gt;</translation>
    </message>
    <message>
        <source>請把使用者加入擁有此裝置的群組 %1（sudo usermod -aG %1 %2），然後重新登入</source>
        <translation>add the user to the group %1 that owns the device (sudo usermod -aG %1 %2), then log in again</translation>
    </message>
    <message>
        <source>找不到通訊埠 %1</source>
        <translation>The serial port %1 was not found</translation>
    </message>
    <message>
        <source>通訊埠 %1 正被其他程式使用</source>
        <translation>The serial port %1 is in use by another program</translation>
    </message>
    <message>
        <source>沒有開啟通訊埠 %1 的權限</source>
        <translation>No permission to open the serial port %1</translation>
    </message>
    <message>
        <source>：</source>
        <translation>: </translation>
    </message>
    <message>
        <source>%1 不是序列埠</source>
        <translation>%1 is not a serial port</translation>
    </message>
    <message>
        <source>無法開啟通訊埠 %1</source>
        <translation>The serial port %1 could not be opened</translation>
    </message>
</context>
<context>
    <name>TSoundNamesPage</name>
    <message>
        <source>每筆定時以編號選擇音效: 名稱的順序就是站台的音效編號。</source>
        <translation>Each alarm chooses its sound by number: the order of the names is the sound numbers of the stations.</translation>
    </message>
    <message>
        <source>新增...</source>
        <translation>Add...</translation>
    </message>
    <message>
        <source>更名...</source>
        <translation>Rename...</translation>
    </message>
    <message>
        <source>刪除最後一個</source>
        <translation>Remove the Last</translation>
    </message>
    <message>
        <source>音效名稱不可空白。</source>
        <translation>A sound name cannot be empty.</translation>
    </message>
    <message>
        <source>音效名稱不可含有 &quot;=&quot;、換行, 也不可以 &quot;[&quot; 或 &quot;;&quot; 開頭: %1</source>
        <translation>A sound name cannot contain &quot;=&quot; or a line break, nor begin with &quot;[&quot; or &quot;;&quot;: %1</translation>
    </message>
    <message>
        <source>音效名稱 &quot;%1&quot; 已經存在 (編號 %2)。</source>
        <translation>The sound name &quot;%1&quot; exists already (number %2).</translation>
    </message>
    <message>
        <source>音效名稱無法存入設定檔: %1</source>
        <translation>The sound name cannot be stored in the settings file: %1</translation>
    </message>
    <message>
        <source>音效名稱</source>
        <translation>Sound name</translation>
    </message>
    <message>
        <source>站台最多只有 %1 種音效。</source>
        <translation>A station has at most %1 sounds.</translation>
    </message>
    <message>
        <source>新增音效</source>
        <translation>Add Sound</translation>
    </message>
    <message>
        <source>音效更名</source>
        <translation>Rename Sound</translation>
    </message>
</context>
<context>
    <name>TTimeText</name>
    <message>
        <source>時間格式不正確: &quot;%1&quot;。請輸入時:分, 例如 08:05 或 17:30。</source>
        <translation>The time &quot;%1&quot; is not valid. Type hours:minutes, for example 08:05 or 17:30.</translation>
    </message>
    <message>
        <source>時間超出範圍: &quot;%1&quot;。時為 0 到 23, 分為 0 到 59。</source>
        <translation>The time &quot;%1&quot; is out of range: hours go from 0 to 23, minutes from 0 to 59.</translation>
    </message>
</context>
<context>
    <name>TTransmitRun</name>
    <message>
        <source>傳送第 %1 筆資料...</source>
        <translation>Sending block %1...</translation>
    </message>
    <message>
        <source>[%1] %2 傳輸成功</source>
        <translation>[%1] %2 transmitted</translation>
    </message>
    <message>
        <source>[%1] %2 傳輸失敗</source>
        <translation>[%1] %2 transmission failed</translation>
    </message>
    <message>
        <source>[%1] %2 傳輸中斷</source>
        <translation>[%1] %2 transmission interrupted</translation>
    </message>
    <message>
        <source>[%1] 通訊埠錯誤, 傳輸中止: %2</source>
        <translation>[%1] Serial port error, transmission stopped: %2</translation>
    </message>
</context>
<context>
    <name>TXmitDlgForm</name>
    <message>
        <source>等待站台回應... 剩 %1 秒</source>
        <translation>Waiting for the station to answer... %1 s left</translation>
    </message>
</context>
<context>
    <name>TXmitForm</name>
    <message>
        <source>傳輸</source>
        <translation>Transmit</translation>
    </message>
    <message>
        <source>說明</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>站號</source>
        <translation>Station</translation>
    </message>
    <message>
        <source>串列傳輸</source>
        <translation>Serial Transmission</translation>
    </message>
    <message>
        <source>通訊狀態</source>
        <translation>Log</translation>
    </message>
    <message>
        <source>對時</source>
        <translation>Set Clocks</translation>
    </message>
    <message>
        <source>結束</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>圖示</source>
        <translation>Icons</translation>
    </message>
    <message>
        <source>詳細資料</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>全選</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>反向全選</source>
        <translation>Invert Selection</translation>
    </message>
    <message>
        <source>(沒有開啟的計劃檔, 只能對時)</source>
        <translation>(no profile open: only the clocks can be set)</translation>
    </message>
    <message>
        <source>未開啟</source>
        <translation>not open</translation>
    </message>
    <message>
        <source>計劃檔: %1
通訊埠: %2</source>
        <translation>Profile: %1
Port: %2</translation>
    </message>
    <message>
        <source>無法記住通訊埠: %1</source>
        <translation>The port could not be remembered: %1</translation>
    </message>
    <message>
        <source>對時: 已送出 %1</source>
        <translation>Clocks set: sent %1</translation>
    </message>
    <message>
        <source>對時失敗: 通訊埠無法送出</source>
        <translation>Setting the clocks failed: the port could not send</translation>
    </message>
</context>
</TS>
