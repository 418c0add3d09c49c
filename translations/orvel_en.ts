<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_TW">
<context>
    <name>Cli</name>
    <message>
        <source>廣播寫入會寫入線路上的每一個站台, 但 --stations 沒有列出 %1: 請列出「Nodes」的全部站台, 或不用 --stations</source>
        <translation>A broadcast writes to every station on the line, but --stations leaves out %1: name every station of &quot;Nodes&quot;, or leave --stations out</translation>
    </message>
    <message>
        <source>「%1」不是日期: 日期寫成 2027-03-01, 前面不加負號。</source>
        <translation>&quot;%1&quot; is no date: dates are written 2027-03-01, without a sign.</translation>
    </message>
    <message>
        <source>沒有送出: --strict 時上面每一項都會擋下傳輸。</source>
        <translation>Nothing sent: with --strict, each item above stops the send.</translation>
    </message>
    <message>
        <source>, 不同的區塊 %1</source>
        <translation>, differing blocks %1</translation>
    </message>
    <message>
        <source>傳輸歷史中沒有紀錄: %1</source>
        <translation>No run recorded in the transmission history: %1</translation>
    </message>
    <message>
        <source>注意: 這次傳輸沒有記入傳輸歷史. %1</source>
        <translation>Note: this run is not recorded in the transmission history. %1</translation>
    </message>
    <message>
        <source>%1: 存有傳輸歷史中的 %2</source>
        <translation>%1: holds the profile of the recorded run %2</translation>
    </message>
    <message>
        <source>無法得知這台電腦的時鐘是否經過網路對時, 不送出對時訊號。</source>
        <translation>Whether network time keeps this computer&apos;s clock cannot be learned: no clock frame is sent.</translation>
    </message>
    <message>
        <source>這台電腦的時鐘未經網路對時, 不送出對時訊號。</source>
        <translation>This computer&apos;s clock is not synchronised by network time: no clock frame is sent.</translation>
    </message>
    <message>
        <source>站台 %1 沒有讀完, 沒有寫出檔案: %2</source>
        <translation>Station %1 was not read whole; no file was written: %2</translation>
    </message>
    <message>
        <source>已將站台 %1 的內容寫入 %2。</source>
        <translation>What station %1 holds was written to %2.</translation>
    </message>
    <message>
        <source>--days 要給 1 到 366 的數字。</source>
        <translation>--days takes a number from 1 to 366.</translation>
    </message>
    <message>
        <source>「%1」不是年份。</source>
        <translation>&quot;%1&quot; is no year.</translation>
    </message>
    <message>
        <source>--last 要給 1 以上的次數。</source>
        <translation>--last takes a number of runs from 1 up.</translation>
    </message>
    <message>
        <source>--stations 沒有列出站台: 請給站號, 例如 1,2。</source>
        <translation>--stations names no station: give keys such as 1,2.</translation>
    </message>
    <message>
        <source>read 需要 --station 和 1 到 254 的站號。</source>
        <translation>read needs --station with a number from 1 to 254.</translation>
    </message>
    <message>
        <source>以一個 JSON 物件印出計劃檔</source>
        <translation>print the profile as one JSON object</translation>
    </message>
    <message>
        <source>正好一個檔案</source>
        <translation>exactly one file</translation>
    </message>
    <message>
        <source>印出工作日、休假日和列舉日的天數</source>
        <translation>print the counts of work days, holidays and listed days</translation>
    </message>
    <message>
        <source>印出站台映像的九個區塊</source>
        <translation>print the nine blocks of the station image</translation>
    </message>
    <message>
        <source>印出某日各站的鈴程 [--days N] [--json]</source>
        <translation>print what the stations ring on a date [--days N] [--json]</translation>
    </message>
    <message>
        <source>一個計劃檔和至多一個日期</source>
        <translation>a profile and at most one date</translation>
    </message>
    <message>
        <source>列出傳輸前值得一看的地方 [--json]</source>
        <translation>list what deserves a look before sending [--json]</translation>
    </message>
    <message>
        <source>把列印的鈴程寫成 PDF 檔</source>
        <translation>write the printed programme as a PDF file</translation>
    </message>
    <message>
        <source>一個計劃檔和要寫入的 PDF 檔</source>
        <translation>a profile and the PDF file to write</translation>
    </message>
    <message>
        <source>把行事曆檔匯入年度計劃 [--as holiday|listed] [--dry-run]</source>
        <translation>import a calendar file into the plan [--as holiday|listed] [--dry-run]</translation>
    </message>
    <message>
        <source>一個計劃檔和一個行事曆檔</source>
        <translation>a profile and a calendar file</translation>
    </message>
    <message>
        <source>寫出新的計劃檔 [--year Y] [--from PROFILE.xml] [--force]</source>
        <translation>write a new profile [--year Y] [--from PROFILE.xml] [--force]</translation>
    </message>
    <message>
        <source>把計劃檔傳輸到各站 [--port P] [--stations K1,K2] [--settings INI]</source>
        <translation>load the profile into the stations [--port P] [--stations K1,K2] [--settings INI]</translation>
    </message>
    <message>
        <source>讀回每個區塊, 說明各站是否存有計劃檔</source>
        <translation>read every block back and tell whether each station holds the profile</translation>
    </message>
    <message>
        <source>把一個站台讀回成新的計劃檔 --station N [--year Y] [--force]</source>
        <translation>read one station back into a new profile --station N [--year Y] [--force]</translation>
    </message>
    <message>
        <source>以這台電腦的時鐘設定各站的時鐘 [--port P] [--settings INI] [--require-ntp]</source>
        <translation>set every station&apos;s clock from this computer&apos;s [--port P] [--settings INI] [--require-ntp]</translation>
    </message>
    <message>
        <source>沒有檔案</source>
        <translation>no file</translation>
    </message>
    <message>
        <source>印出傳輸歷史, 最新的在前 [--last N] [--json]</source>
        <translation>print the transmission history, newest first [--last N] [--json]</translation>
    </message>
    <message>
        <source>新的或讀回的計劃檔的年份 (預設: 今年)。</source>
        <translation>Year of the new or read profile (default: this year).</translation>
    </message>
    <message>
        <source>取代已有的檔案。</source>
        <translation>Replace an existing file.</translation>
    </message>
    <message>
        <source>通訊埠: 裝置路徑、號碼或 COMn (預設: 記住的通訊埠)。</source>
        <translation>Serial port: a device path, a number or COMn (default: the remembered one).</translation>
    </message>
    <message>
        <source>read: 要讀回的站號 (1 到 254)。</source>
        <translation>read: the number of the station to read (1 to 254).</translation>
    </message>
    <message>
        <source>站台的站號 (預設: 設定檔中的全部站台)。</source>
        <translation>Keys of the stations (default: every station of the settings).</translation>
    </message>
    <message>
        <source>要使用的設定檔。</source>
        <translation>The settings file to use.</translation>
    </message>
    <message>
        <source>各站接在這個網路閘道器後面 (而不是通訊埠)。</source>
        <translation>The stations are behind this network gateway (instead of a serial port).</translation>
    </message>
    <message>
        <source>send: 把區塊一次寫入線路上的每一站, 再逐站讀回 (設定檔中的每一站都必須傳輸)。</source>
        <translation>send: write the blocks once to every station on the line, then read each station back (every station of the settings must be sent to).</translation>
    </message>
    <message>
        <source>send: 先讀回每個區塊, 只寫入站台沒有的區塊。</source>
        <translation>send: read every block back first and write only the blocks a station does not hold.</translation>
    </message>
    <message>
        <source>day: 從 DATE 起的天數 (預設 1)。</source>
        <translation>day: number of dates from DATE on (default 1).</translation>
    </message>
    <message>
        <source>send: 有值得一看的地方就不傳輸 (見 check)。</source>
        <translation>send: refuse to send when anything deserves a look (see check).</translation>
    </message>
    <message>
        <source>sync-clock: 這台電腦的時鐘未經網路對時就不送出任何訊號。</source>
        <translation>sync-clock: send nothing unless this computer&apos;s clock is synchronised by network time.</translation>
    </message>
    <message>
        <source>history: 只印出最新的 N 次傳輸。</source>
        <translation>history: only the N newest runs.</translation>
    </message>
    <message>
        <source>行事曆的事件成為: holiday (休假日) 或 listed (列舉日)。</source>
        <translation>What calendar events become: holiday or listed.</translation>
    </message>
    <message>
        <source>印出變更, 不寫入任何檔案。</source>
        <translation>Print the changes, write nothing.</translation>
    </message>
    <message>
        <source>指令:</source>
        <translation>Commands:</translation>
    </message>
    <message>
        <source>或</source>
        <translation>or</translation>
    </message>
    <message>
        <source>%1 的引數應為: %2。</source>
        <translation>%1 takes %2.</translation>
    </message>
    <message>
        <source>--%1 是 %2 的選項。</source>
        <translation>--%1 belongs to %2.</translation>
    </message>
    <message>
        <source>和</source>
        <translation>and</translation>
    </message>
    <message>
        <source>--port 和 --tcp 只能給其中一個。</source>
        <translation>Give either --port or --tcp, not both.</translation>
    </message>
    <message>
        <source>執行 orvel-cli --help 可看到全部指令。</source>
        <translation>Run orvel-cli --help for the commands.</translation>
    </message>
    <message>
        <source>在命令列處理 ORVEL 的計劃檔和站台。</source>
        <translation>ORVEL profiles and stations from the command line.</translation>
    </message>
    <message>
        <source>計劃檔</source>
        <translation>the profile file</translation>
    </message>
    <message>
        <source>沒有指定指令。</source>
        <translation>No command given.</translation>
    </message>
    <message>
        <source>沒有「%1」這個指令。</source>
        <translation>Unknown command &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>%1 已經存在: 要取代它, 請加上 --force。</source>
        <translation>%1 already exists; give --force to replace it.</translation>
    </message>
    <message>
        <source>沒有站台可傳送: %1 的「%2」段沒有站台; 請用 --stations 指定。</source>
        <translation>No station to send to: %1 lists none in its &quot;%2&quot; section; name them with --stations.</translation>
    </message>
    <message>
        <source>收到訊號 %1, 已中止。</source>
        <translation>Interrupted by signal %1.</translation>
    </message>
    <message>
        <source>%1 沒有記住通訊埠: 請用 --port 指定。</source>
        <translation>No serial port is remembered in %1; name one with --port.</translation>
    </message>
    <message>
        <source>校時資料無法交給通訊埠。</source>
        <translation>The clock frame could not be handed to the port.</translation>
    </message>
    <message>
        <source>已送出校時資料: %1</source>
        <translation>Clock frame sent: %1</translation>
    </message>
    <message>
        <source>%1 %2@%3 %4, %5 %6</source>
        <translation>%1 %2@%3 %4, %5 %6</translation>
    </message>
    <message>
        <source>指令</source>
        <translation>command</translation>
    </message>
    <message>
        <source>檔案</source>
        <translation>file</translation>
    </message>
    <message>
        <source>--%1 要給 1 到 254 的站號。</source>
        <translation>--%1 needs a station number from 1 to 254.</translation>
    </message>
    <message>
        <source>--from 不能大於 --to。</source>
        <translation>--from cannot be greater than --to.</translation>
    </message>
    <message>
        <source>找出線路上的站台, 不寫入任何站台 [--from A] [--to B] [--port P] [--json]</source>
        <translation>find the stations on the line, writing to none [--from A] [--to B] [--port P] [--json]</translation>
    </message>
    <message>
        <source>new: 沿用這個計劃檔的定時表和整點報時; scan: 從這個站號問起 (預設 1)。</source>
        <translation>new: keep the alarm tables and chime hours of this profile; scan: the first station number asked (default 1).</translation>
    </message>
    <message>
        <source>scan: 問到這個站號為止 (預設 254)。</source>
        <translation>scan: the last station number asked (default 254).</translation>
    </message>
    <message>
        <source>day, check, history, verify, scan, ports: 印出給程式讀的 JSON。</source>
        <translation>day, check, history, verify, scan, ports: print JSON for scripts.</translation>
    </message>
    <message>
        <source>站號 %1: %2 ms 有回應, 但不像站台的回應: %3</source>
        <translation>Number %1: answered in %2 ms, but not as a station answers: %3</translation>
    </message>
    <message>
        <source>站台 %1: %2 ms 回應 (比等候時間晚, 在詢問下一個站號時才到)</source>
        <translation>Station %1: answered in %2 ms (later than the wait, while the next number was asked)</translation>
    </message>
    <message>
        <source>站台 %1: %2 ms 回應</source>
        <translation>Station %1: answered in %2 ms</translation>
    </message>
    <message>
        <source>站號 %1 到 %2 沒有找到站台: 請確認通訊埠、接線和站台的電源。</source>
        <translation>No station found from number %1 to %2: check the port, the wiring and the stations&apos; power.</translation>
    </message>
    <message>
        <source>站號 %1 到 %2 找到 %3 個站台: %4</source>
        <translation>Numbers %1 to %2: %3 stations found: %4</translation>
    </message>
    <message>
        <source>經由 %1 詢問站號 %2 到 %3, 每個站號最多等候 %4 ms; 不寫入任何站台。</source>
        <translation>Asking station numbers %2 to %3 through %1, waiting at most %4 ms for each; nothing is written to any station.</translation>
    </message>
    <message>
        <source>已詢問到站號 %1...</source>
        <translation>Asked up to number %1...</translation>
    </message>
    <message>
        <source>列出這台電腦的串列埠 (不開啟) [--json]</source>
        <translation>List the serial ports of this computer (none is opened) [--json]</translation>
    </message>
    <message>
        <source>這台電腦沒有串列埠。</source>
        <translation>This computer has no serial port.</translation>
    </message>
    <message>
        <source>--%1 只能給一次。</source>
        <translation>--%1 may be given only once.</translation>
    </message>
    <message>
        <source>%1 不是串列埠 (它是%2)。</source>
        <translation>%1 is no serial port (it is a %2).</translation>
    </message>
    <message>
        <source>一般檔案</source>
        <translation>regular file</translation>
    </message>
    <message>
        <source>無法寫入 %1: 它是%2, 計劃檔只能寫入一般檔案。</source>
        <translation>Cannot write %1: it is a %2; a profile is written only to a regular file.</translation>
    </message>
    <message>
        <source>%1 在讀取站台時出現了, 沒有取代它: 要取代它, 請加上 --force。</source>
        <translation>%1 appeared while the station was read and was not replaced: to replace it, add --force.</translation>
    </message>
</context>
<context>
    <name>Profile</name>
    <message>
        <source>新計劃檔</source>
        <translation>New profile</translation>
    </message>
</context>
<context>
    <name>QXmlStream</name>
    <message>
        <source>Encountered incorrectly encoded content.</source>
        <translation>Encountered incorrectly encoded content.</translation>
    </message>
</context>
<context>
    <name>StationCompare</name>
    <message>
        <source>%1 是計劃檔的%2, 站台不是</source>
        <translation>%1 is a %2 in the profile, not in the station</translation>
    </message>
    <message>
        <source>%1 是站台的%2, 計劃檔不是</source>
        <translation>%1 is a %2 in the station, not in the profile</translation>
    </message>
    <message>
        <source>計劃檔是%1, 站台是%2</source>
        <translation>the profile has %1, the station %2</translation>
    </message>
    <message>
        <source>計劃檔在 %1 時報時, 站台不報時</source>
        <translation>The profile chimes at %1 o&apos;clock, the station does not</translation>
    </message>
    <message>
        <source>站台在 %1 時報時, 計劃檔不報時</source>
        <translation>The station chimes at %1 o&apos;clock, the profile does not</translation>
    </message>
    <message>
        <source>音效 %1</source>
        <translation>sound %1</translation>
    </message>
    <message>
        <source>音效 %1「%2」</source>
        <translation>sound %1 &quot;%2&quot;</translation>
    </message>
    <message>
        <source>控制點%1</source>
        <translation>relay %1</translation>
    </message>
    <message>
        <source>%1定時 %2: %3</source>
        <translation>%1 alarm %2: %3</translation>
    </message>
    <message>
        <source>%1定時 %2 在站台是 %3</source>
        <translation>%1 alarm %2 is %3 in the station</translation>
    </message>
    <message>
        <source>%1定時 %2 在計劃檔, 站台沒有</source>
        <translation>%1 alarm %2 is in the profile, not in the station</translation>
    </message>
    <message>
        <source>%1定時 %2 在站台, 計劃檔沒有</source>
        <translation>%1 alarm %2 is in the station, not in the profile</translation>
    </message>
    <message>
        <source>站台存有相同的日期與定時, 但順序不同</source>
        <translation>The station holds the same dates and alarms, but in another order</translation>
    </message>
</context>
<context>
    <name>StationReading</name>
    <message>
        <source>休假日清單</source>
        <translation>The holiday list</translation>
    </message>
    <message>
        <source>列舉日清單</source>
        <translation>The listed-day list</translation>
    </message>
    <message>
        <source>%1 沒有結束記號 (FFFF); 讀入結束記號之前的 %2 筆</source>
        <translation>%1 has no terminator (FFFF); the %2 entries before it were read</translation>
    </message>
    <message>
        <source>%1的「%2」不是 %3 年的日期, 沒有讀入</source>
        <translation>%1 holds &quot;%2&quot;, which is no date of %3; it was left out</translation>
    </message>
    <message>
        <source>%1 有兩次 %2/%3</source>
        <translation>%1 holds %2/%3 twice</translation>
    </message>
    <message>
        <source>%1 沒有結束記號 (FFFF)</source>
        <translation>%1 has no terminator (FFFF)</translation>
    </message>
    <message>
        <source>%1有 %2 筆時間, 卻有 %3 筆屬性; 只讀入兩者都有的 %4 筆</source>
        <translation>The %1 table has %2 times but %3 attributes; only the %4 alarms that have both were read</translation>
    </message>
    <message>
        <source>整點報時的區塊「%1」讀不懂, 沒有讀入</source>
        <translation>The chime hours block &quot;%1&quot; cannot be read; it was left out</translation>
    </message>
    <message>
        <source>區塊 %1 沒有讀到</source>
        <translation>Block %1 was not read</translation>
    </message>
    <message>
        <source>%1/%2 同時在休假日清單與列舉日清單; 當作休假日讀入</source>
        <translation>%1/%2 is in both the holiday and the listed-day list; it was read as a holiday</translation>
    </message>
    <message>
        <source>%1定時時間</source>
        <translation>The %1 alarm times</translation>
    </message>
    <message>
        <source>%1定時屬性</source>
        <translation>The %1 alarm attributes</translation>
    </message>
    <message>
        <source>%1的第 %2 筆定時「%3」不是時間, 沒有讀入</source>
        <translation>Alarm %2 of the %1 table, &quot;%3&quot;, is no time; it was left out</translation>
    </message>
    <message>
        <source>%1有 %2 筆定時, 一個表只有 %3 筆的位置; 後面的沒有讀入</source>
        <translation>The %1 table has %2 alarms and a table has room for %3; the rest was left out</translation>
    </message>
    <message>
        <source>站台不存備註、定時說明與音效名稱: 讀回的計劃檔裡這些都是空的。</source>
        <translation>A station keeps no remarks, alarm texts or sound names: they are empty in the profile read back.</translation>
    </message>
    <message numerus="yes">
        <source> (同樣的還有 %n 筆)</source>
        <translation>
            <numerusform> (and %n more like it)</numerusform>
            <numerusform> (and %n more like it)</numerusform>
        </translation>
    </message>
    <message>
        <source>%1的第 %2 筆定時的屬性「%3」讀不懂, 沒有讀入</source>
        <translation>the attribute &quot;%3&quot; of alarm %2 of the %1 table cannot be read; not read</translation>
    </message>
    <message>
        <source>整點報時的區塊是空的, 報時沒有讀入</source>
        <translation>the chime block is empty; no chime hours were read</translation>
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
    <name>TBig5</name>
    <message>
        <source>字元「%1」(U+%2) 無法以 Big5 儲存</source>
        <translation>the character &quot;%1&quot; (U+%2) cannot be stored in Big5</translation>
    </message>
    <message>
        <source>這段文字無法以 Big5 儲存</source>
        <translation>the text cannot be stored in Big5</translation>
    </message>
</context>
<context>
    <name>TCalendar</name>
    <message>
        <source>年份 %1 不在可用的範圍 %2 到 %3 之內。</source>
        <translation>The year %1 is outside the supported range %2 to %3.</translation>
    </message>
</context>
<context>
    <name>TCalendarImport</name>
    <message>
        <source>已寫入 %1</source>
        <translation>Written: %1</translation>
    </message>
    <message>
        <source>%1 大於 %2 MB,不是行事曆檔。</source>
        <translation>%1 is larger than %2 MB; it is not a calendar file.</translation>
    </message>
    <message>
        <source>檔案中沒有任何全天的日期,沒有可匯入的內容。</source>
        <translation>The file holds no all-day date; there is nothing to import.</translation>
    </message>
    <message>
        <source>檔案中沒有 %1 年的日期:它涵蓋的是 %2 年。</source>
        <translation>The file has no date in %1: it covers %2.</translation>
    </message>
    <message>
        <source>預覽是為 %1 年做的,計劃現在是 %2 年:請重新匯入。</source>
        <translation>The preview was made for %1, but the plan is now for %2: import the file again.</translation>
    </message>
    <message>
        <source>政府行政機關辦公日曆表 CSV</source>
        <translation>Government office calendar CSV</translation>
    </message>
    <message>
        <source>政府行政機關辦公日曆表(網頁行事曆用)CSV</source>
        <translation>Government office calendar CSV (the web calendar variant)</translation>
    </message>
    <message>
        <source>iCalendar</source>
        <translation>iCalendar</translation>
    </message>
    <message>
        <source>CSV(date,type,remark)</source>
        <translation>CSV (date,type,remark)</translation>
    </message>
    <message>
        <source>無法辨識</source>
        <translation>not recognised</translation>
    </message>
    <message>
        <source>UTF-8(含 BOM)</source>
        <translation>UTF-8 (with BOM)</translation>
    </message>
    <message>
        <source>(無)</source>
        <translation>(none)</translation>
    </message>
    <message>
        <source>格式:%1;編碼:%2</source>
        <translation>Format: %1; encoding: %2</translation>
    </message>
    <message>
        <source>變更 %1 天:改為休假日 %2 天,改為工作日 %3 天,改為列舉日 %4 天,只改說明 %5 天</source>
        <translation>%1 dates change: %2 to holiday, %3 to work day, %4 to listed day, %5 only their remark</translation>
    </message>
    <message>
        <source>%1 年以外的 %2 個日期不匯入(%3 年)</source>
        <translation>%2 dates outside %1 are left out (%3)</translation>
    </message>
    <message>
        <source>檔案缺少 %1 天的資料,這些日期不變:%2</source>
        <translation>The file has no row for %1 dates; they stay as they are: %2</translation>
    </message>
    <message>
        <source>計劃中這些日期的位置是別的日期,不匯入:%1</source>
        <translation>These dates&apos; places in the plan hold other dates and are left out: %1</translation>
    </message>
    <message>
        <source>有時間的事件不匯入:%1</source>
        <translation>Events with a time of day are left out: %1</translation>
    </message>
    <message>
        <source>匯入行事曆</source>
        <translation>Import calendar</translation>
    </message>
    <message>
        <source>這個檔案不是 UTF-8 或 Big5 的文字檔(可能是 UTF-16 或二進位檔)。</source>
        <translation>This file is not UTF-8 or Big5 text (it may be UTF-16 or a binary file).</translation>
    </message>
    <message>
        <source>這個檔案以 UTF-8 的位元組順序記號開頭,內容卻不是有效的 UTF-8。</source>
        <translation>This file starts with a UTF-8 byte-order mark, but its content is not valid UTF-8.</translation>
    </message>
    <message>
        <source>這個檔案的文字既不是 UTF-8 也不是 Big5,無法讀取。</source>
        <translation>This file&apos;s text is neither UTF-8 nor Big5 and cannot be read.</translation>
    </message>
    <message>
        <source>第 %1 行:引號結束後、逗號之前還有文字。</source>
        <translation>Line %1: there is text after a closing quote, before the comma.</translation>
    </message>
    <message>
        <source>第 %1 行:引號開始後沒有結束。</source>
        <translation>Line %1: a quote is opened and never closed.</translation>
    </message>
    <message>
        <source>第 %1 行:%2 已在第 %3 行出現過。</source>
        <translation>Line %1: %2 already appeared on line %3.</translation>
    </message>
    <message>
        <source>第 %1 行:應有 4 個欄位(西元日期,星期,是否放假,備註),這一行有 %2 個。</source>
        <translation>Line %1: 4 fields expected (西元日期,星期,是否放假,備註); this line has %2.</translation>
    </message>
    <message>
        <source>第 %1 行:「%2」不是 YYYYMMDD 格式的日期。</source>
        <translation>Line %1: &quot;%2&quot; is not a date written as YYYYMMDD.</translation>
    </message>
    <message>
        <source>第 %1 行:%2 是星期%3,檔案卻寫「%4」。</source>
        <translation>Line %1: %2 is a %3, but the file says &quot;%4&quot;.</translation>
    </message>
    <message>
        <source>第 %1 行:是否放假應為 2(放假)或 0(上班),這一行是「%2」。</source>
        <translation>Line %1: 是否放假 must be 2 (day off) or 0 (work day); this line has &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>第 %1 行:應有 3 個欄位(date,type,remark),這一行有 %2 個。</source>
        <translation>Line %1: 3 fields expected (date,type,remark); this line has %2.</translation>
    </message>
    <message>
        <source>第 %1 行:「%2」不是 YYYY-MM-DD 格式的日期。</source>
        <translation>Line %1: &quot;%2&quot; is not a date written as YYYY-MM-DD.</translation>
    </message>
    <message>
        <source>第 %1 行:類型「%2」應為 0、1、2 或 工作日、休假日、列舉日。</source>
        <translation>Line %1: the type &quot;%2&quot; must be 0, 1, 2 or 工作日, 休假日, 列舉日.</translation>
    </message>
    <message>
        <source>第 %1 行:無法辨識的表頭「%2」。可匯入的是政府行政機關辦公日曆表(西元日期,星期,是否放假,備註)、iCalendar 檔,以及表頭為 date,type,remark 的 CSV 檔。</source>
        <translation>Line %1: the header &quot;%2&quot; is not recognised. ORVEL imports the government office calendar (西元日期,星期,是否放假,備註), iCalendar files and CSV files with the header date,type,remark.</translation>
    </message>
    <message>
        <source>事件沒有 DTSTART。</source>
        <translation>The event has no DTSTART.</translation>
    </message>
    <message>
        <source>DTSTART 不是日期。</source>
        <translation>DTSTART is not a date.</translation>
    </message>
    <message>
        <source>DTEND 不在 DTSTART 之後。</source>
        <translation>DTEND is not after DTSTART.</translation>
    </message>
    <message>
        <source>事件長達 %1 天,超過十年。</source>
        <translation>The event lasts %1 days, more than ten years.</translation>
    </message>
    <message>
        <source>第 %1 行起的事件:%2</source>
        <translation>The event from line %1: %2</translation>
    </message>
    <message>
        <source>RRULE 無法解讀。</source>
        <translation>The RRULE cannot be read.</translation>
    </message>
    <message>
        <source>iCalendar 內容無法解讀(缺少 BEGIN:VCALENDAR 或 END:VCALENDAR)。</source>
        <translation>The iCalendar content cannot be read (BEGIN:VCALENDAR or END:VCALENDAR is missing).</translation>
    </message>
    <message>
        <source>第 %1 行:「%2」不是星期幾(應為 日 到 六)。</source>
        <translation>Line %1: &quot;%2&quot; is no weekday (日 to 六).</translation>
    </message>
    <message>
        <source>元件無法解讀</source>
        <translation>A component cannot be parsed</translation>
    </message>
    <message>
        <source>屬性無法解讀</source>
        <translation>A property cannot be parsed</translation>
    </message>
    <message>
        <source>屬性的參數無法解讀</source>
        <translation>A parameter of a property cannot be parsed</translation>
    </message>
    <message>
        <source>屬性的值無法解讀</source>
        <translation>The value of a property cannot be parsed</translation>
    </message>
    <message>
        <source>內容無法解讀</source>
        <translation>The content cannot be parsed</translation>
    </message>
    <message>
        <source>%1 (libical: %2)</source>
        <translation>%1 (libical: %2)</translation>
    </message>
    <message>
        <source>整個檔案展開的日期與重複次數超過 %1,這不是一份行事曆。</source>
        <translation>the whole file expands to more than %1 dates and recurrence steps; this is no calendar.</translation>
    </message>
    <message>
        <source>DURATION 是負的(%1)。</source>
        <translation>DURATION is negative (%1).</translation>
    </message>
    <message>
        <source>RDATE 不是日期。</source>
        <translation>RDATE is no date.</translation>
    </message>
    <message>
        <source>檔案是空的,沒有任何日期。</source>
        <translation>The file is empty: it holds no date.</translation>
    </message>
    <message>
        <source>這是「中華民國政府行政機關辦公日曆表」中給網頁行事曆使用的另一個檔案(表頭 Subject,Start Date,...)。請改用同一份資料中表頭為「西元日期,星期,是否放假,備註」的 CSV 檔。</source>
        <translation>This is the other file of the government office calendar, made for web calendars (header Subject,Start Date,...). Use the CSV file of the same dataset whose header is &quot;西元日期,星期,是否放假,備註&quot;.</translation>
    </message>
    <message>
        <source>日</source>
        <translation>Sun</translation>
    </message>
    <message>
        <source>一</source>
        <translation>Mon</translation>
    </message>
    <message>
        <source>二</source>
        <translation>Tue</translation>
    </message>
    <message>
        <source>三</source>
        <translation>Wed</translation>
    </message>
    <message>
        <source>四</source>
        <translation>Thu</translation>
    </message>
    <message>
        <source>五</source>
        <translation>Fri</translation>
    </message>
    <message>
        <source>六</source>
        <translation>Sat</translation>
    </message>
    <message>
        <source>取代本校的說明「%1」</source>
        <translation>replaces the site&apos;s remark &quot;%1&quot;</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message numerus="yes">
        <source>取代本校的說明 %n 則</source>
        <translation>
            <numerusform>%n remark of the site&apos;s replaced</numerusform>
            <numerusform>%n remarks of the site&apos;s replaced</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>其中 %n 天會覆蓋本校自己的設定:</source>
        <translation>
            <numerusform>%n of them overwrites what the site set itself: </numerusform>
            <numerusform>%n of them overwrite what the site set itself: </numerusform>
        </translation>
    </message>
    <message>
        <source>,</source>
        <translation>; </translation>
    </message>
    <message numerus="yes">
        <source>……還有 %n 天</source>
        <translation>
            <numerusform>... and %n more day</numerusform>
            <numerusform>... and %n more days</numerusform>
        </translation>
    </message>
    <message>
        <source>仍要匯入嗎?選「取消」回到預覽,什麼都不會改變。</source>
        <translation>Import anyway? Cancel goes back to the preview and changes nothing.</translation>
    </message>
    <message>
        <source>行事曆檔</source>
        <translation>calendar file</translation>
    </message>
    <message>
        <source>%1 → %2 (這天改響%2的鈴)</source>
        <translation>%1 → %2 (that day now rings the %2 alarms)</translation>
    </message>
    <message numerus="yes">
        <source>%1改為%2 %n 天</source>
        <translation>
            <numerusform>%1 → %2: %n day</numerusform>
            <numerusform>%1 → %2: %n days</numerusform>
        </translation>
    </message>
    <message>
        <source>全天事件的 RRULE:%1 比一天還密,不會多出任何全天的日期。</source>
        <translation>the all-day event&apos;s RRULE:%1 repeats more often than daily and can add no all-day date.</translation>
    </message>
    <message>
        <source>全天事件的 RRULE:%1 有 BYHOUR、BYMINUTE 或 BYSECOND,全天的日期沒有時刻。</source>
        <translation>the all-day event&apos;s RRULE:%1 has BYHOUR, BYMINUTE or BYSECOND; an all-day date has no time of day.</translation>
    </message>
    <message>
        <source>第 %1 行的屬性有超過 %2 個參數,這不是一份行事曆。</source>
        <translation>the property on line %1 has more than %2 parameters; this is no calendar.</translation>
    </message>
    <message>
        <source>RRULE:%1 沒有任何日期符合:BYMONTH 的月份沒有 BYMONTHDAY 的那一天。</source>
        <translation>RRULE:%1 matches no date: no month of its BYMONTH has the day of its BYMONTHDAY.</translation>
    </message>
</context>
<context>
    <name>TCalendarImportDialog</name>
    <message>
        <source>(無)</source>
        <translation>(none)</translation>
    </message>
    <message>
        <source>日期</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>星期</source>
        <translation>Weekday</translation>
    </message>
    <message>
        <source>類型</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>說明文字</source>
        <translation>Remark</translation>
    </message>
    <message>
        <source>匯入行事曆</source>
        <translation>Import calendar</translation>
    </message>
    <message>
        <source>檔案:%1</source>
        <translation>File: %1</translation>
    </message>
    <message>
        <source>事件匯入為:</source>
        <translation>Import the events as:</translation>
    </message>
    <message>
        <source>確定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>覆蓋本校的設定:%1</source>
        <translation>Overwrites the site&apos;s own setting: %1</translation>
    </message>
    <message>
        <source>CSV 的類型代碼:</source>
        <translation>CSV type codes:</translation>
    </message>
    <message>
        <source>政府行事曆: 2 = 放假</source>
        <translation>Government calendar: 2 = day off</translation>
    </message>
    <message>
        <source>自訂: 0 工作日, 1 休假日, 2 列舉日</source>
        <translation>Own CSV: 0 work day, 1 holiday, 2 listed day</translation>
    </message>
    <message>
        <source>(表中標黃色的列)</source>
        <translation>(the rows tinted yellow)</translation>
    </message>
    <message>
        <source>仍要匯入</source>
        <translation>Import anyway</translation>
    </message>
    <message>
        <source>行事曆</source>
        <translation>Calendars</translation>
    </message>
</context>
<context>
    <name>TCliDay</name>
    <message>
        <source>星期一</source>
        <translation>Monday</translation>
    </message>
    <message>
        <source>星期二</source>
        <translation>Tuesday</translation>
    </message>
    <message>
        <source>星期三</source>
        <translation>Wednesday</translation>
    </message>
    <message>
        <source>星期四</source>
        <translation>Thursday</translation>
    </message>
    <message>
        <source>星期五</source>
        <translation>Friday</translation>
    </message>
    <message>
        <source>星期六</source>
        <translation>Saturday</translation>
    </message>
    <message>
        <source>星期日</source>
        <translation>Sunday</translation>
    </message>
    <message>
        <source> (計劃中沒有這一天)</source>
        <translation> (not in the plan)</translation>
    </message>
    <message>
        <source> (日期類型代碼 %1)</source>
        <translation> (day type code %1)</translation>
    </message>
    <message>
        <source>開</source>
        <translation>on</translation>
    </message>
    <message>
        <source>關</source>
        <translation>off</translation>
    </message>
    <message>
        <source>沒有定時。</source>
        <translation>No alarms.</translation>
    </message>
    <message>
        <source>!! 第 %1 段定時的時間 &quot;%2&quot; 無效,不會傳送給站台</source>
        <translation>!! alarm %1 has the invalid time &quot;%2&quot; and is not sent to the stations</translation>
    </message>
    <message>
        <source>正點報時: %1</source>
        <translation>Hourly chime: %1</translation>
    </message>
    <message>
        <source>無</source>
        <translation>none</translation>
    </message>
    <message>
        <source>&quot;%1&quot; 不是日期:請寫成 YYYY-MM-DD 或 today。</source>
        <translation>&quot;%1&quot; is not a date: write YYYY-MM-DD or today.</translation>
    </message>
    <message>
        <source>--days 必須至少為 1。</source>
        <translation>--days must be at least 1.</translation>
    </message>
</context>
<context>
    <name>TCommandLine</name>
    <message>
        <source>鐘聲與時鐘站台的年度時間計劃編輯與傳輸程式。</source>
        <translation>Edits the yearly time programme of bell and clock stations and loads it into them.</translation>
    </message>
    <message>
        <source>要開啟的專案檔，各開在一個視窗</source>
        <translation>Profiles to open, each in a window of its own</translation>
    </message>
</context>
<context>
    <name>TComparePage</name>
    <message>
        <source>讀取勾選的站台 (不寫入), 說出它們存有的內容和計劃檔有什麼不同。</source>
        <translation>Reads the ticked stations (writing nothing) and says how what they hold differs from the profile.</translation>
    </message>
    <message>
        <source>沒有讀完: %1</source>
        <translation>not read whole: %1</translation>
    </message>
    <message>
        <source>存有這個計劃檔</source>
        <translation>holds this profile</translation>
    </message>
    <message numerus="yes">
        <source>和計劃檔有 %n 處不同</source>
        <translation>
            <numerusform>differs from the profile in %n place</numerusform>
            <numerusform>differs from the profile in %n places</numerusform>
        </translation>
    </message>
    <message>
        <source>沒有勾選的站台</source>
        <translation>No station is ticked</translation>
    </message>
    <message>
        <source>未讀取: %1</source>
        <translation>Not read: %1</translation>
    </message>
    <message>
        <source>讀取並比對 (&amp;R)</source>
        <translation>&amp;Read and compare</translation>
    </message>
    <message>
        <source>和計劃檔不同</source>
        <translation>differs from the profile</translation>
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
    <message>
        <source>例如 192.168.1.50</source>
        <translation>for example 192.168.1.50</translation>
    </message>
    <message>
        <source>閘道器主機:</source>
        <translation>Gateway host:</translation>
    </message>
    <message>
        <source>以 RTS 切換 RS-485 收發方向</source>
        <translation>Switch the RS-485 direction by RTS</translation>
    </message>
    <message>
        <source>轉換器會自動切換收發方向時請取消勾選</source>
        <translation>Untick this for a converter that switches direction by itself</translation>
    </message>
    <message>
        <source>例如 和平國民小學</source>
        <translation>for example Heping Elementary School</translation>
    </message>
    <message>
        <source>單位名稱:</source>
        <translation>Site name:</translation>
    </message>
    <message>
        <source>每一列是一個站台: 站號 1 到 254, 說明是它的名稱 (例如 大門)。</source>
        <translation>Each row is one station: its number, 1 to 254, and its name (for example Gate).</translation>
    </message>
    <message>
        <source>新增 (&amp;N)</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>刪除 (&amp;D)</source>
        <translation>&amp;Delete</translation>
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
    <name>TDayProgramme</name>
    <message>
        <source>日期無效。</source>
        <translation>The date is not valid.</translation>
    </message>
    <message>
        <source>%1 不在計劃檔的年份 %2 之內。</source>
        <translation>%1 is not in the profile&apos;s year %2.</translation>
    </message>
</context>
<context>
    <name>TDayView</name>
    <message>
        <source>前一天</source>
        <translation>Previous day</translation>
    </message>
    <message>
        <source>後一天</source>
        <translation>Next day</translation>
    </message>
    <message>
        <source>今天</source>
        <translation>Today</translation>
    </message>
    <message>
        <source>跳到今天</source>
        <translation>Go to today</translation>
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
    <message>
        <source>沒有選取日期</source>
        <translation>No date selected</translation>
    </message>
    <message>
        <source> (年曆中沒有這一天)</source>
        <translation> (not in the year plan)</translation>
    </message>
    <message>
        <source> (日期類型代碼 %1)</source>
        <translation> (day type code %1)</translation>
    </message>
    <message>
        <source>⚠ 時間無效,不會傳送給站台</source>
        <translation>⚠ invalid time, not sent to the stations</translation>
    </message>
    <message>
        <source>第 %1 段定時的時間無法解讀,站台不會收到這段定時。</source>
        <translation>Alarm %1&apos;s time cannot be read; the stations will not get this alarm.</translation>
    </message>
    <message>
        <source>沒有定時。</source>
        <translation>No alarms.</translation>
    </message>
    <message>
        <source>正點報時: %1</source>
        <translation>Hourly chime: %1</translation>
    </message>
    <message>
        <source>無</source>
        <translation>none</translation>
    </message>
    <message>
        <source>傳輸前請留意:</source>
        <translation>Before sending, look at:</translation>
    </message>
</context>
<context>
    <name>TDialogs</name>
    <message>
        <source>儲存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>另存新檔</source>
        <translation>Save As</translation>
    </message>
    <message>
        <source>覆寫</source>
        <translation>Overwrite</translation>
    </message>
    <message>
        <source>不儲存</source>
        <translation>Don&apos;t Save</translation>
    </message>
</context>
<context>
    <name>TFileChecks</name>
    <message>
        <source>要寫入的 %1 就是讀取的 %2,不會寫在它上面。</source>
        <translation>%1, the file to write, is %2, which is read: it is not written over.</translation>
    </message>
    <message>
        <source>%1:檔案在讀取之後已被其他程式變更。</source>
        <translation>%1: the file was changed by another program since it was read.</translation>
    </message>
</context>
<context>
    <name>TFileFilter</name>
    <message>
        <source>所有檔案</source>
        <translation>All files</translation>
    </message>
</context>
<context>
    <name>TGuideWindow</name>
    <message>
        <source>ORVEL 使用說明</source>
        <translation>ORVEL user&apos;s guide</translation>
    </message>
    <message>
        <source>找不到使用說明: %1 不存在或無法讀取。請重新安裝 ORVEL。</source>
        <translation>The user&apos;s guide is missing: %1 does not exist or cannot be read. Please install ORVEL again.</translation>
    </message>
</context>
<context>
    <name>THistory</name>
    <message>
        <source>傳輸歷史 %1 無法讀取: %2</source>
        <translation>The transmission history %1 cannot be read: %2</translation>
    </message>
    <message>
        <source>它不是一般檔案 (%1)</source>
        <translation>it is no regular file (%1)</translation>
    </message>
    <message>
        <source>%1 倒數第 %2 行略過: %3</source>
        <translation>%1, line %2 from the end, skipped: %3</translation>
    </message>
    <message>
        <source>這一行超過 %1 位元組, 不是一筆紀錄</source>
        <translation>the line is longer than %1 bytes, no record</translation>
    </message>
    <message>
        <source>%1; 寫了一部分的紀錄已經收回</source>
        <translation>%1; the part of the record written was taken back</translation>
    </message>
    <message>
        <source>%1; 寫了一部分的紀錄無法收回</source>
        <translation>%1; the part of the record written could not be taken back</translation>
    </message>
    <message>
        <source>無法解讀 (第 %1 個字元: %2)</source>
        <translation>unreadable (character %1: %2)</translation>
    </message>
    <message>
        <source>不是一筆紀錄</source>
        <translation>not a record</translation>
    </message>
    <message>
        <source>沒有有效的時間</source>
        <translation>no valid time</translation>
    </message>
    <message>
        <source>傳輸歷史 %1 無法寫入: %2</source>
        <translation>The transmission history %1 cannot be written: %2</translation>
    </message>
    <message>
        <source>無法建立資料夾 %1</source>
        <translation>cannot create the folder %1</translation>
    </message>
    <message>
        <source>%1 第 %2 行略過: %3</source>
        <translation>%1 line %2 skipped: %3</translation>
    </message>
    <message>
        <source>傳輸成功</source>
        <translation>transmitted</translation>
    </message>
    <message>
        <source>傳輸失敗</source>
        <translation>transmission failed</translation>
    </message>
    <message>
        <source>傳輸中斷</source>
        <translation>transmission interrupted</translation>
    </message>
    <message>
        <source>未傳輸</source>
        <translation>not transmitted</translation>
    </message>
</context>
<context>
    <name>THistoryPage</name>
    <message>
        <source>時間</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>結果</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>計劃檔</source>
        <translation>Profile</translation>
    </message>
    <message>
        <source>通訊埠</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>使用者</source>
        <translation>User</translation>
    </message>
    <message>
        <source>還沒有傳輸的紀錄 (%1)。</source>
        <translation>No transmission recorded yet (%1).</translation>
    </message>
    <message>
        <source>%1 / %2 站成功</source>
        <translation>%1 of %2 stations succeeded</translation>
    </message>
    <message>
        <source>不同的區塊 %1</source>
        <translation>blocks that differed: %1</translation>
    </message>
    <message>
        <source>只列出最近的 %1 次傳輸; 較早的紀錄請用 orvel-cli history 查看。</source>
        <translation>Only the latest %1 runs are listed; orvel-cli history shows the earlier ones.</translation>
    </message>
    <message numerus="yes">
        <source>%n 站成功</source>
        <translation>
            <numerusform>%n station succeeded</numerusform>
            <numerusform>%n stations succeeded</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TIniFile</name>
    <message>
        <source>設定檔</source>
        <translation>settings file</translation>
    </message>
    <message>
        <source>%1 不是設定檔: 它含有 NUL 位元組, 是二進位資料或 UTF-16 文字, 不是 Big5 文字。</source>
        <translation>%1 is no settings file: it holds NUL bytes, so it is binary data or text in UTF-16, not Big5 text.</translation>
    </message>
    <message>
        <source>無法寫入 %1</source>
        <translation>Unable to write to %1</translation>
    </message>
    <message>
        <source>它無法讀取 (%1)</source>
        <translation>it could not be read (%1)</translation>
    </message>
    <message>
        <source>「%1」不是有效的段落名稱</source>
        <translation>&quot;%1&quot; is not a valid section name</translation>
    </message>
    <message>
        <source>「%1」不是有效的名稱</source>
        <translation>&quot;%1&quot; is not a valid key name</translation>
    </message>
    <message>
        <source>值不可含有換行</source>
        <translation>a value cannot hold a line break</translation>
    </message>
    <message>
        <source>[%1] 的 %2: %3</source>
        <translation>[%1] %2: %3</translation>
    </message>
    <message>
        <source>段落 [%1]: %2</source>
        <translation>section [%1]: %2</translation>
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
    <name>TLineAddress</name>
    <message>
        <source>「%1」不是閘道器的位址: 請寫成 主機:通訊埠, 例如 192.168.1.50:5001</source>
        <translation>&quot;%1&quot; is no gateway address: write it as host:port, for example 192.168.1.50:5001</translation>
    </message>
    <message>
        <source>傳輸方式是 TCP/IP, 但沒有設定閘道器的主機: 請在「設定」中填寫</source>
        <translation>The method is TCP/IP, but no gateway host is set: fill it in under Options</translation>
    </message>
    <message>
        <source>TCP/IP 通訊埠「%1」不是 1 到 65535 的數字</source>
        <translation>The TCP/IP port &quot;%1&quot; is not a number from 1 to 65535</translation>
    </message>
    <message>
        <source>無法開啟 %1</source>
        <translation>Cannot open %1</translation>
    </message>
</context>
<context>
    <name>TLineTrace</name>
    <message>
        <source>無法寫入通訊紀錄檔 %1: %2</source>
        <translation>Cannot write the serial trace %1: %2</translation>
    </message>
</context>
<context>
    <name>TMainForm</name>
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
        <source>另存新檔</source>
        <translation>Save As</translation>
    </message>
    <message>
        <source>統計</source>
        <translation>Statistics</translation>
    </message>
    <message>
        <source>工具 (&amp;T)</source>
        <translation>&amp;Tools</translation>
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
    <message>
        <source>%1 已在另一個視窗開啟; 請先關閉那個視窗, 或另存成其他檔名。</source>
        <translation>%1 is open in another window; close that window first, or save under another name.</translation>
    </message>
    <message>
        <source>要另存新檔, 還是覆寫它 (另一個程式的變更會遺失)?</source>
        <translation>Save under another name, or overwrite it (the other program&apos;s change is lost)?</translation>
    </message>
    <message>
        <source>送出前請看一下:</source>
        <translation>Before sending, please look at this:</translation>
    </message>
    <message>
        <source>仍要把這個計劃檔傳輸到勾選的站台嗎?</source>
        <translation>Send this profile to the ticked stations anyway?</translation>
    </message>
    <message>
        <source>仍要傳輸</source>
        <translation>Send anyway</translation>
    </message>
    <message>
        <source>%1 讀回</source>
        <translation>%1 read back</translation>
    </message>
    <message>
        <source>讀取時發現下列問題, 這些內容沒有讀入:</source>
        <translation>Reading found the following; it was left out:</translation>
    </message>
    <message>
        <source>專案檔</source>
        <translation>Profiles</translation>
    </message>
    <message>
        <source>輸入西元年份</source>
        <translation>Enter the year</translation>
    </message>
    <message>
        <source>開新檔案 (&amp;N)</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>開啟舊檔 (&amp;O)</source>
        <translation>&amp;Open</translation>
    </message>
    <message>
        <source>從站台讀回 (&amp;R)...</source>
        <translation>&amp;Read Back from Station...</translation>
    </message>
    <message>
        <source>儲存檔案 (&amp;S)</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>另存新檔 (&amp;A)</source>
        <translation>Save &amp;As</translation>
    </message>
    <message>
        <source>關閉檔案 (&amp;C)</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>關閉所有檔案 (&amp;L)</source>
        <translation>C&amp;lose All</translation>
    </message>
    <message>
        <source>統計 (&amp;I)</source>
        <translation>Stat&amp;istics</translation>
    </message>
    <message>
        <source>列印 (&amp;P)...</source>
        <translation>&amp;Print...</translation>
    </message>
    <message>
        <source>匯出 PDF (&amp;D)...</source>
        <translation>Export P&amp;DF...</translation>
    </message>
    <message>
        <source>結束 (&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>選項 (&amp;O)</source>
        <translation>&amp;Options</translation>
    </message>
    <message>
        <source>網路對時 (&amp;N)</source>
        <translation>&amp;Network Time</translation>
    </message>
    <message>
        <source>調整系統時間 (&amp;A)</source>
        <translation>&amp;Adjust System Time</translation>
    </message>
    <message>
        <source>傳輸 (&amp;T)</source>
        <translation>&amp;Transmit</translation>
    </message>
    <message>
        <source>搜尋站台 (&amp;S)</source>
        <translation>Find &amp;Stations</translation>
    </message>
    <message>
        <source>使用說明 (&amp;G)</source>
        <translation>User&apos;s &amp;guide</translation>
    </message>
    <message>
        <source>關於 ORVEL (&amp;A)</source>
        <translation>&amp;About ORVEL</translation>
    </message>
</context>
<context>
    <name>TNtpDialog</name>
    <message>
        <source>網路對時</source>
        <translation>Network time</translation>
    </message>
    <message>
        <source>設定各站時鐘</source>
        <translation>Set the stations&apos; clocks</translation>
    </message>
    <message>
        <source>重新檢查</source>
        <translation>Check again</translation>
    </message>
    <message>
        <source>關閉</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>這台電腦的時鐘由網路對時, 可以用來設定各站的時鐘。</source>
        <translation>This computer&apos;s clock is synchronised by network time; it can set the stations&apos; clocks.</translation>
    </message>
    <message>
        <source>這台電腦的時鐘沒有經過網路對時: 各站會設成這台電腦的時間, 它可能不準。</source>
        <translation>This computer&apos;s clock is not synchronised by network time: the stations would be set to this computer&apos;s time, which may be wrong.</translation>
    </message>
    <message>
        <source>無法得知這台電腦的時鐘是否經過網路對時: 各站會設成這台電腦的時間, 請先確認它是對的。</source>
        <translation>Whether this computer&apos;s clock is synchronised by network time cannot be learned: the stations would be set to this computer&apos;s time, so check that it is right first.</translation>
    </message>
    <message>
        <source>對時失敗: %1</source>
        <translation>Setting the clocks failed: %1</translation>
    </message>
    <message>
        <source>還沒有選定通訊埠: 請先在「傳輸」視窗選擇通訊埠。</source>
        <translation>No port chosen yet: choose the port in the Transmit window first.</translation>
    </message>
    <message>
        <source>通訊埠 %1 無法送出對時訊號。</source>
        <translation>Port %1 could not send the clock frame.</translation>
    </message>
    <message>
        <source>已由 %1 送出對時訊號: %2</source>
        <translation>Clock frame sent through %1: %2</translation>
    </message>
</context>
<context>
    <name>TPlanGrid</name>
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
    <message>
        <source>工作日 (&amp;W)</source>
        <translation>&amp;Work day</translation>
    </message>
    <message>
        <source>休假日 (&amp;H)</source>
        <translation>&amp;Holiday</translation>
    </message>
    <message>
        <source>列舉日 (&amp;L)</source>
        <translation>&amp;Listed day</translation>
    </message>
    <message>
        <source>說明文字 (&amp;R)</source>
        <translation>&amp;Remark</translation>
    </message>
    <message>
        <source>內容 (&amp;P)</source>
        <translation>&amp;Properties</translation>
    </message>
</context>
<context>
    <name>TPlatform</name>
    <message>
        <source>無法啟動日期與時間設定。</source>
        <translation>The date and time settings could not be started.</translation>
    </message>
    <message>
        <source>這台電腦沒有安裝日期與時間的設定程式。請用桌面的設定或 timedatectl 調整時鐘。</source>
        <translation>No date and time settings program is installed on this computer. Set the clock with the desktop&apos;s settings or with timedatectl.</translation>
    </message>
</context>
<context>
    <name>TPortChooser</name>
    <message>
        <source>選擇串列通訊埠</source>
        <translation>Choose the Serial Port</translation>
    </message>
    <message>
        <source>按一下要使用的通訊埠。</source>
        <translation>Click the port to use.</translation>
    </message>
    <message>
        <source>硬體識別碼: %1</source>
        <translation>Hardware ID: %1</translation>
    </message>
    <message>
        <source>TCP/IP 閘道器 %1</source>
        <translation>TCP/IP gateway %1</translation>
    </message>
</context>
<context>
    <name>TPortList</name>
    <message>
        <source>USB 串列埠</source>
        <translation>USB serial port</translation>
    </message>
    <message>
        <source>內建串列埠</source>
        <translation>Built-in serial port</translation>
    </message>
</context>
<context>
    <name>TPortNames</name>
    <message>
        <source>這台電腦沒有通訊埠 %1。</source>
        <translation>There is no serial port %1 on this computer.</translation>
    </message>
    <message>
        <source>沒有指定通訊埠。</source>
        <translation>No serial port was named.</translation>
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
    <message>
        <source>第 %1 行: %2</source>
        <translation>line %1: %2</translation>
    </message>
    <message>
        <source>定時表 (TYPE) 沒有日期類型 0、1 或 2</source>
        <translation>an alarm table (TYPE) has no day type 0, 1 or 2</translation>
    </message>
    <message>
        <source>第 %1 個定時的「%2」缺少或不是 True/False</source>
        <translation>alarm %1 has no &quot;%2&quot; that is True or False</translation>
    </message>
    <message>
        <source>第 %1 個定時的「Sound」缺少或不是數字</source>
        <translation>alarm %1 has no &quot;Sound&quot; that is a number</translation>
    </message>
    <message>
        <source>這個日期 (CALENDAR) 缺少可讀的 MONTH、DATE、Week、TYPE 或 COORD</source>
        <translation>this date (CALENDAR) lacks a readable MONTH, DATE, Week, TYPE or COORD</translation>
    </message>
    <message>
        <source>日期 %1/%2 的位置 (X %3, Y %4) 不在年曆裡</source>
        <translation>the place of the date %1/%2 (X %3, Y %4) lies outside the year plan</translation>
    </message>
    <message>
        <source>「%1」不是 0 到 23 的整點報時</source>
        <translation>&quot;%1&quot; is no chime hour from 0 to 23</translation>
    </message>
    <message>
        <source>%1 是空的: 沒有任何 XML 元素。</source>
        <translation>%1 is empty: it holds no XML element.</translation>
    </message>
    <message>
        <source>%1 不是可讀的計劃檔: %2 (第 %3 行, 第 %4 欄)。</source>
        <translation>%1 is not a readable profile file: %2 (line %3, column %4).</translation>
    </message>
    <message>
        <source>檔案裡沒有任何日期 (CALENDAR)</source>
        <translation>the file holds no date at all (CALENDAR)</translation>
    </message>
    <message>
        <source>無法開啟 %1: 檔案內容不完整, %2</source>
        <translation>%1 cannot be opened: its content is not complete, %2</translation>
    </message>
    <message numerus="yes">
        <source> (還有 %n 處)</source>
        <translation>
            <numerusform> (and %n more place)</numerusform>
            <numerusform> (and %n more places)</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 第 %2 行: 沒有 DESCRIPTION, 年份當作 0。</source>
        <translation>%1 line %2: there is no DESCRIPTION; the year is taken as 0.</translation>
    </message>
    <message>
        <source>%1 第 %2 行: DESCRIPTION 裡沒有數字的 YEAR, 年份當作 0。</source>
        <translation>%1 line %2: DESCRIPTION holds no YEAR with a number; the year is taken as 0.</translation>
    </message>
    <message>
        <source>%1 大於 %2 MB; 計劃檔不會這麼大, 所以這不是計劃檔。</source>
        <translation>%1 is larger than %2 MB; a profile file is never that large, so this is no profile file.</translation>
    </message>
    <message>
        <source>檔案 %1 不存在。</source>
        <translation>The file %1 does not exist.</translation>
    </message>
    <message>
        <source>計劃檔</source>
        <translation>profile file</translation>
    </message>
    <message>
        <source>無法讀取 %1: %2</source>
        <translation>Cannot read %1: %2</translation>
    </message>
    <message>
        <source>%1含有字元 U+%2, 計劃檔無法儲存這個字元。</source>
        <translation>%1 holds the character U+%2, which a profile file cannot store.</translation>
    </message>
    <message>
        <source>%1月%2日的備註</source>
        <translation>The remark of %1/%2</translation>
    </message>
    <message>
        <source>%1 第 %2 個鈴的文字</source>
        <translation>The text of alarm %2 of the %1 table</translation>
    </message>
    <message>
        <source>%1 第 %2 個鈴的時間</source>
        <translation>The time of alarm %2 of the %1 table</translation>
    </message>
    <message>
        <source>計劃檔無法寫入。</source>
        <translation>The profile could not be written.</translation>
    </message>
    <message>
        <source>無法寫入 %1: 它是%2, 計劃檔只能寫入一般檔案。</source>
        <translation>Cannot write %1: it is a %2; a profile is written only to a regular file.</translation>
    </message>
    <message>
        <source>無法寫入 %1: %2</source>
        <translation>Cannot write %1: %2</translation>
    </message>
    <message>
        <source>無法寫入 %1: 計劃檔會有 %2 位元組, 而大於 %3 MB 的計劃檔無法再讀回。請縮短備註。</source>
        <translation>Cannot write %1: the profile would take %2 bytes, and a profile file larger than %3 MB cannot be read back. Shorten its remarks.</translation>
    </message>
    <message>
        <source>%1 不完整: 檔案在第 %2 行結束時, 註解、宣告或標記還沒有結束。</source>
        <translation>%1 is incomplete: the file ends on line %2 inside a comment, declaration or tag.</translation>
    </message>
    <message>
        <source>%1 不是計劃檔: 第 %2 行的實體參照超過 %3 個, 展開後的文字會多於計劃檔能容納的 %4 MB.</source>
        <translation>%1 is no profile file: by line %2 it refers to entities more than %3 times, which would make more text than the %4 MB a profile holds.</translation>
    </message>
    <message>
        <source>%1 不是計劃檔: 開頭的 XML 宣告 (&lt;?xml ... ?&gt;) 沒有在前 4 KB 內結束。</source>
        <translation>%1 is no profile file: its XML declaration (&lt;?xml ... ?&gt;) does not end within the first 4 KB.</translation>
    </message>
    <message>
        <source>無法讀取 %1: 記憶體不足, 檔案沒有開啟。</source>
        <translation>Cannot read %1: out of memory; the file was not opened.</translation>
    </message>
    <message>
        <source>%1 不是計劃檔: 它的 DTD 到第 %2 行已有超過 %3 個宣告。</source>
        <translation>%1 is no profile file: by line %2 its DTD holds more than %3 declarations.</translation>
    </message>
    <message>
        <source>%1 不是計劃檔: 第 %2 行的元素有超過 %3 個屬性。</source>
        <translation>%1 is no profile file: the element on line %2 carries more than %3 attributes.</translation>
    </message>
</context>
<context>
    <name>TProfileForm</name>
    <message>
        <source>年曆</source>
        <translation>Year Plan</translation>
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
        <source>變更年份</source>
        <translation>Change Year</translation>
    </message>
    <message>
        <source>西元年份</source>
        <translation>Year</translation>
    </message>
    <message>
        <source>當日鈴程</source>
        <translation>Day</translation>
    </message>
    <message>
        <source>顯示或隱藏年曆旁選取日期的鈴程</source>
        <translation>Show or hide what rings on the selected date beside the year plan</translation>
    </message>
    <message>
        <source>無法記住日檢視的設定: %1</source>
        <translation>Cannot remember the day panel&apos;s setting: %1</translation>
    </message>
    <message>
        <source>「%1」不是年份: 請輸入西元年份, 例如 2027。</source>
        <translation>&quot;%1&quot; is not a year: type the year, for example 2027.</translation>
    </message>
    <message numerus="yes">
        <source>休假日 %n 天</source>
        <translation>
            <numerusform>%n holiday</numerusform>
            <numerusform>%n holidays</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>列舉日 %n 天</source>
        <translation>
            <numerusform>%n listed day</numerusform>
            <numerusform>%n listed days</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>改為工作日 %n 天</source>
        <translation>
            <numerusform>%n day made a work day</numerusform>
            <numerusform>%n days made work days</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>備註 %n 則</source>
        <translation>
            <numerusform>%n remark</numerusform>
            <numerusform>%n remarks</numerusform>
        </translation>
    </message>
    <message>
        <source>變更年份會重新排出整個年曆, 這些設定會不見:</source>
        <translation>Changing the year lays out the whole calendar anew; what was set on it goes:</translation>
    </message>
    <message>
        <source>, </source>
        <translation>, </translation>
    </message>
    <message>
        <source>「復原」可以取回。要變更年份嗎?</source>
        <translation>Undo brings it back. Change the year?</translation>
    </message>
    <message>
        <source>輸入西元年份, 例如 2027</source>
        <translation>Enter the year, for example 2027</translation>
    </message>
    <message>
        <source>檔案尚未儲存, 仍要關閉嗎?</source>
        <translation>The file has not been saved. Close it without saving?</translation>
    </message>
    <message>
        <source>1.編輯欲設定的時間、音效、控制點及說明文字。
2.在【狀態】欄位雙擊滑鼠左鍵(或按空白鍵)以啟動或關閉此段定時。</source>
        <translation>1. Edit the time, sound, relay and description of each alarm.
2. Double-click an alarm in the &quot;State&quot; column (or press Space) to switch it on or off.</translation>
    </message>
    <message>
        <source>全選 (&amp;A)</source>
        <translation>Select &amp;All</translation>
    </message>
    <message>
        <source>反向全選 (&amp;V)</source>
        <translation>In&amp;vert Selection</translation>
    </message>
    <message>
        <source>變更年份 (&amp;Y)</source>
        <translation>Change &amp;Year</translation>
    </message>
    <message>
        <source>匯入行事曆 (&amp;I)...</source>
        <translation>&amp;Import calendar...</translation>
    </message>
</context>
<context>
    <name>TProfilePrint</name>
    <message>
        <source>預覽列印 - %1</source>
        <translation>Print preview - %1</translation>
    </message>
    <message>
        <source>匯出 PDF</source>
        <translation>Export PDF</translation>
    </message>
    <message>
        <source>PDF 文件</source>
        <translation>PDF documents</translation>
    </message>
</context>
<context>
    <name>TProgrammePages</name>
    <message>
        <source>一月</source>
        <translation>January</translation>
    </message>
    <message>
        <source>二月</source>
        <translation>February</translation>
    </message>
    <message>
        <source>三月</source>
        <translation>March</translation>
    </message>
    <message>
        <source>四月</source>
        <translation>April</translation>
    </message>
    <message>
        <source>五月</source>
        <translation>May</translation>
    </message>
    <message>
        <source>六月</source>
        <translation>June</translation>
    </message>
    <message>
        <source>七月</source>
        <translation>July</translation>
    </message>
    <message>
        <source>八月</source>
        <translation>August</translation>
    </message>
    <message>
        <source>九月</source>
        <translation>September</translation>
    </message>
    <message>
        <source>十月</source>
        <translation>October</translation>
    </message>
    <message>
        <source>十一月</source>
        <translation>November</translation>
    </message>
    <message>
        <source>十二月</source>
        <translation>December</translation>
    </message>
    <message>
        <source>一</source>
        <translation>Mo</translation>
    </message>
    <message>
        <source>二</source>
        <translation>Tu</translation>
    </message>
    <message>
        <source>三</source>
        <translation>We</translation>
    </message>
    <message>
        <source>四</source>
        <translation>Th</translation>
    </message>
    <message>
        <source>五</source>
        <translation>Fr</translation>
    </message>
    <message>
        <source>六</source>
        <translation>Sa</translation>
    </message>
    <message>
        <source>日</source>
        <translation>Su</translation>
    </message>
    <message>
        <source>檔案: %1    年份: %2    列印日期: %3</source>
        <translation>File: %1    Year: %2    Printed: %3</translation>
    </message>
    <message>
        <source>第 %1 頁,共 %2 頁</source>
        <translation>Page %1 of %2</translation>
    </message>
    <message>
        <source>%1 年曆 %2</source>
        <translation>%1 year plan %2</translation>
    </message>
    <message>
        <source>%1 %2 天</source>
        <translation>%1 %2 days</translation>
    </message>
    <message>
        <source>計劃中沒有的日期 %1 天 (響工作日定時)</source>
        <translation>Dates not in the plan: %1 (they ring the work day alarms)</translation>
    </message>
    <message>
        <source>%1 定時 (%2 天)</source>
        <translation>%1 alarms (%2 days)</translation>
    </message>
    <message>
        <source>編號</source>
        <translation>No.</translation>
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
    <message>
        <source>沒有啟用的定時。</source>
        <translation>No active alarms.</translation>
    </message>
    <message>
        <source>開</source>
        <translation>On</translation>
    </message>
    <message>
        <source>關</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>時間無效,不會傳送給站台</source>
        <translation>invalid time, not sent to the stations</translation>
    </message>
    <message>
        <source>正點報時</source>
        <translation>Hourly chime</translation>
    </message>
    <message>
        <source> (不報時)</source>
        <translation> (no chime)</translation>
    </message>
    <message>
        <source>無法開始列印。</source>
        <translation>Printing cannot start.</translation>
    </message>
    <message>
        <source>無法完成列印。</source>
        <translation>Printing cannot be finished.</translation>
    </message>
    <message>
        <source>無法寫入 %1:%2</source>
        <translation>Cannot write %1: %2</translation>
    </message>
    <message>
        <source>那是 %1,不是一般檔案。</source>
        <translation>That is a %1, not a regular file.</translation>
    </message>
</context>
<context>
    <name>TRecentFilesMenu</name>
    <message>
        <source>最近開啟的檔案</source>
        <translation>Recent Files</translation>
    </message>
    <message>
        <source>檔案 %1 已不存在，已從最近開啟的檔案中移除。</source>
        <translation>The file %1 no longer exists; it has been removed from the recent files.</translation>
    </message>
    <message>
        <source>無法記住最近開啟的檔案: %1</source>
        <translation>The recent files could not be remembered: %1</translation>
    </message>
</context>
<context>
    <name>TSafeFile</name>
    <message>
        <source>%1 位元組</source>
        <translation>%1 bytes</translation>
    </message>
    <message>
        <source>資料無法寫入</source>
        <translation>the data could not be written</translation>
    </message>
    <message>
        <source>檔案無法建立</source>
        <translation>the file could not be created</translation>
    </message>
    <message>
        <source>檔案無法取代</source>
        <translation>the file could not be replaced</translation>
    </message>
    <message>
        <source>無法開啟 %1: %2</source>
        <translation>Cannot open %1: %2</translation>
    </message>
    <message>
        <source>%1 是%2, 不是%3。</source>
        <translation>%1 is a %2, not a %3.</translation>
    </message>
    <message>
        <source>%1 的大小是 %2; %3不會大於 %4 MB, 所以這不是%3。</source>
        <translation>%1 is %2 large; a %3 is never larger than %4 MB, so this is no %3.</translation>
    </message>
    <message>
        <source>無法讀取 %1: %2</source>
        <translation>Cannot read %1: %2</translation>
    </message>
    <message>
        <source>資料夾</source>
        <translation>folder</translation>
    </message>
    <message>
        <source>管道</source>
        <translation>pipe</translation>
    </message>
    <message>
        <source>通訊端</source>
        <translation>socket</translation>
    </message>
    <message>
        <source>裝置</source>
        <translation>device</translation>
    </message>
    <message>
        <source>已經有這個名稱的檔案</source>
        <translation>A file of that name exists</translation>
    </message>
</context>
<context>
    <name>TSendCheck</name>
    <message>
        <source>%1 第 %2 個鈴的時間「%3」不是時間: 這個鈴不會送到站台。</source>
        <translation>%1 alarm %2: &quot;%3&quot; is no time, so this alarm is not sent to the stations.</translation>
    </message>
    <message>
        <source>%1 第 %2 個鈴和第 %3 個鈴都在 %4 響。</source>
        <translation>%1 alarms %2 and %3 both ring at %4.</translation>
    </message>
    <message>
        <source>%1 第 %2 個鈴在夜間 %3 響。</source>
        <translation>%1 alarm %2 rings at night, at %3.</translation>
    </message>
    <message>
        <source>夜間也整點報時: %1 時。</source>
        <translation>The hour is chimed at night too: at %1 o&apos;clock.</translation>
    </message>
    <message>
        <source>計劃裡沒有休假日: 週末和假日也會照工作日打鈴。</source>
        <translation>The plan has no holiday: the bells ring the work-day alarms on weekends and holidays too.</translation>
    </message>
    <message>
        <source>計劃檔的年份是 %1, 不是今年 (%2) 或明年。</source>
        <translation>The profile is for %1, neither this year (%2) nor the next.</translation>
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
        <source>無法開啟通訊埠 %1</source>
        <translation>The serial port %1 could not be opened</translation>
    </message>
    <message>
        <source>通訊埠 %1 故障 (%2)</source>
        <translation>The serial port %1 failed (%2)</translation>
    </message>
    <message>
        <source>已被鎖定</source>
        <translation>port in use</translation>
    </message>
    <message>
        <source>通訊埠停止運作</source>
        <translation>the serial port stopped working</translation>
    </message>
    <message>
        <source>%1 不是串列埠</source>
        <translation>%1 is not a serial port</translation>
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
    <message>
        <source>音效 %1「%2」還用在這些啟用的定時:
%3

刪除名稱後它們顯示為編號 %1, 站台照樣播放音效 %1。仍要刪除?</source>
        <translation>Sound %1 &quot;%2&quot; is played by these active alarms:
%3

Without its name they show the number %1, and the stations still play sound %1. Remove the name anyway?</translation>
    </message>
    <message>
        <source>刪除</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>%1: %2 第 %3 個鈴</source>
        <translation>%1: %2 alarm %3</translation>
    </message>
    <message numerus="yes">
        <source>還有 %n 個定時</source>
        <translation>
            <numerusform>and %n more alarm</numerusform>
            <numerusform>and %n more alarms</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TStationImage</name>
    <message>
        <source>%1的日期 %2/%3 不是 %4 年的日期。</source>
        <translation>The %1 date %2/%3 is no date of the year %4.</translation>
    </message>
    <message>
        <source>%1有 %2 天, 站台只能存 %3 天。</source>
        <translation>The %1 list holds %2 dates; a station has room for %3.</translation>
    </message>
    <message>
        <source>%1第 %2 個定時</source>
        <translation>Alarm %2 of the %1 table</translation>
    </message>
    <message>
        <source>%1的音效是 %2, 站台只認得音效 0 到 127。</source>
        <translation>%1 plays the sound %2; a station knows sounds 0 to 127.</translation>
    </message>
</context>
<context>
    <name>TStationReadDialog</name>
    <message>
        <source>從站台讀回</source>
        <translation>Read Back from Station</translation>
    </message>
    <message>
        <source>讀取</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>站台:</source>
        <translation>Station:</translation>
    </message>
    <message>
        <source>年份:</source>
        <translation>Year:</translation>
    </message>
    <message>
        <source>還沒有選定通訊埠: 請先在「傳輸」視窗選擇通訊埠。</source>
        <translation>No port chosen yet: choose the port in the Transmit window first.</translation>
    </message>
    <message>
        <source>%1 沒有讀完: %2</source>
        <translation>%1 was not read whole: %2</translation>
    </message>
    <message>
        <source>站台不存年份: 它的日期當作這一年的日期讀入。站台也不存備註、定時說明與音效名稱。</source>
        <translation>A station keeps no year: its dates are read as dates of this year. It keeps no remarks, alarm texts or sound names either.</translation>
    </message>
</context>
<context>
    <name>TStationReader</name>
    <message>
        <source>站台以小寫字母寫十六進位數字: 內容與計劃檔相同, 只是寫法不同; 重新傳送計劃檔即可</source>
        <translation>the station writes its hex digits in lower case: it holds the profile&apos;s programme, only written differently; sending the profile again corrects it</translation>
    </message>
</context>
<context>
    <name>TStationScan</name>
    <message>
        <source>不是站台回應的格式</source>
        <translation>not in the form of a station&apos;s answer</translation>
    </message>
    <message>
        <source>回應的是站號 %1</source>
        <translation>the answer is station number %1&apos;s</translation>
    </message>
    <message>
        <source>回應的站號不符</source>
        <translation>the answer names another station</translation>
    </message>
    <message>
        <source>資料不是兩位大寫十六進位數字</source>
        <translation>the data is not two upper-case hex digits</translation>
    </message>
    <message>
        <source>線路在詢問站號 %1 時中斷</source>
        <translation>The line failed while station number %1 was asked</translation>
    </message>
    <message>
        <source>收到停止要求</source>
        <translation>a stop was requested</translation>
    </message>
    <message>
        <source>回應太長</source>
        <translation>the answer was too long</translation>
    </message>
</context>
<context>
    <name>TStationScanDialog</name>
    <message>
        <source>還沒有選定通訊埠: 請先在「傳輸」視窗選擇通訊埠。</source>
        <translation>No port chosen yet: choose the port in the Transmit window first.</translation>
    </message>
    <message>
        <source>站台 %1</source>
        <translation>Station %1</translation>
    </message>
    <message>
        <source>搜尋站台</source>
        <translation>Find Stations</translation>
    </message>
    <message>
        <source>開始搜尋</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>站號</source>
        <translation>Station</translation>
    </message>
    <message>
        <source>到</source>
        <translation>to</translation>
    </message>
    <message>
        <source>向每個站號讀取一個位元組, 有回應的就是線路上的站台。不會寫入任何站台。</source>
        <translation>Reads one byte from each station number: those that answer are the stations on the line. Nothing is written to any station.</translation>
    </message>
    <message>
        <source>回應時間</source>
        <translation>Answer time</translation>
    </message>
    <message>
        <source>結果</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>說明</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>加入站台清單</source>
        <translation>Add to Station List</translation>
    </message>
    <message>
        <source>把勾選的站台和它們的說明加入「選項」的站台清單</source>
        <translation>Adds the ticked stations with their descriptions to the station list of Options</translation>
    </message>
    <message>
        <source>選好站號的範圍後按「開始搜尋」。</source>
        <translation>Choose the range of numbers, then press Start.</translation>
    </message>
    <message>
        <source>經由 %1 詢問站號 %2 到 %3...</source>
        <translation>Asking numbers %2 to %3 through %1...</translation>
    </message>
    <message>
        <source>經由 %1 詢問站號 %2... 已找到 %3 個站台</source>
        <translation>Asking number %2 through %1... %3 stations found</translation>
    </message>
    <message>
        <source>已停止: 問過站號 %1 到 %2, 找到 %3 個站台。</source>
        <translation>Stopped: numbers %1 to %2 asked, %3 stations found.</translation>
    </message>
    <message>
        <source>站號 %1 到 %2 沒有找到站台: 請確認通訊埠、接線和站台的電源。</source>
        <translation>No station found from number %1 to %2: check the port, the wiring and the stations&apos; power.</translation>
    </message>
    <message>
        <source>搜尋完畢: 站號 %1 到 %2 找到 %3 個站台。勾選要加入站台清單的站台, 輸入說明, 再按「加入站台清單」。</source>
        <translation>Search finished: %3 stations found from number %1 to %2. Tick the stations to add to the station list, type their descriptions, then press Add to Station List.</translation>
    </message>
    <message>
        <source>%1 ms (晚到)</source>
        <translation>%1 ms (late)</translation>
    </message>
    <message>
        <source>%1 ms</source>
        <translation>%1 ms</translation>
    </message>
    <message>
        <source>站台</source>
        <translation>Station</translation>
    </message>
    <message>
        <source>不像站台的回應: %1</source>
        <translation>Not a station&apos;s answer: %1</translation>
    </message>
    <message>
        <source>站台, 已在站台清單中</source>
        <translation>Station, in the station list already</translation>
    </message>
    <message>
        <source>站台清單無法寫入設定檔。</source>
        <translation>The station list could not be written to the settings file.</translation>
    </message>
    <message>
        <source>已把 %1 個站台加入「選項」的站台清單。</source>
        <translation>%1 stations added to the station list of Options.</translation>
    </message>
</context>
<context>
    <name>TSystemCause</name>
    <message>
        <source>檔案不存在</source>
        <translation>The file does not exist</translation>
    </message>
    <message>
        <source>路徑不存在</source>
        <translation>The path does not exist</translation>
    </message>
    <message>
        <source>沒有權限</source>
        <translation>Permission denied</translation>
    </message>
    <message>
        <source>另一個程式正在使用它</source>
        <translation>Another program is using it</translation>
    </message>
    <message>
        <source>另一個程式鎖住了它</source>
        <translation>Another program has locked it</translation>
    </message>
    <message>
        <source>磁碟已滿</source>
        <translation>The disk is full</translation>
    </message>
    <message>
        <source>磁碟有防寫保護</source>
        <translation>The disk is write-protected</translation>
    </message>
    <message>
        <source>檔名太長</source>
        <translation>The file name is too long</translation>
    </message>
    <message>
        <source>檔名、資料夾名稱或磁碟標籤的語法不正確</source>
        <translation>The file name, folder name or volume label syntax is incorrect</translation>
    </message>
    <message>
        <source>已經有這個名稱的檔案</source>
        <translation>A file of that name exists</translation>
    </message>
    <message>
        <source>這是資料夾</source>
        <translation>It is a folder</translation>
    </message>
    <message>
        <source>裝置尚未就緒</source>
        <translation>The device is not ready</translation>
    </message>
    <message>
        <source>裝置沒有正常運作</source>
        <translation>The device does not work properly</translation>
    </message>
    <message>
        <source>檔案或資料夾不存在</source>
        <translation>No such file or folder</translation>
    </message>
    <message>
        <source>不允許這項操作</source>
        <translation>Operation not permitted</translation>
    </message>
    <message>
        <source>路徑中有一段不是資料夾</source>
        <translation>A part of the path is not a folder</translation>
    </message>
    <message>
        <source>超過磁碟配額</source>
        <translation>The disk quota is exceeded</translation>
    </message>
    <message>
        <source>檔案系統是唯讀的</source>
        <translation>The file system is read-only</translation>
    </message>
    <message>
        <source>符號連結的層數太多</source>
        <translation>Too many levels of symbolic links</translation>
    </message>
    <message>
        <source>裝置或資源正在使用中</source>
        <translation>The device or resource is busy</translation>
    </message>
    <message>
        <source>輸入/輸出錯誤</source>
        <translation>Input/output error</translation>
    </message>
    <message>
        <source>這個裝置不是串列埠或終端機</source>
        <translation>The device is no serial port or terminal</translation>
    </message>
    <message>
        <source>裝置不存在</source>
        <translation>No such device</translation>
    </message>
    <message>
        <source>檔案太大</source>
        <translation>The file is too large</translation>
    </message>
    <message>
        <source>開啟的檔案太多</source>
        <translation>Too many open files</translation>
    </message>
    <message>
        <source>不能跨越檔案系統</source>
        <translation>It cannot cross file systems</translation>
    </message>
</context>
<context>
    <name>TTcpLine</name>
    <message>
        <source>閘道器 %1 拒絕連線</source>
        <translation>The gateway %1 refused the connection</translation>
    </message>
    <message>
        <source>找不到閘道器 %1</source>
        <translation>The gateway %1 cannot be found</translation>
    </message>
    <message>
        <source>閘道器 %1 沒有回應連線</source>
        <translation>The gateway %1 did not answer the connection</translation>
    </message>
    <message>
        <source>無法連線到閘道器 %1</source>
        <translation>Cannot connect to the gateway %1</translation>
    </message>
    <message>
        <source>閘道器 %1 中斷連線</source>
        <translation>The gateway %1 dropped the connection</translation>
    </message>
</context>
<context>
    <name>TTimeStatus</name>
    <message>
        <source>無法執行 %1: %2</source>
        <translation>cannot run %1: %2</translation>
    </message>
    <message>
        <source>%1 沒有回應</source>
        <translation>%1 does not answer</translation>
    </message>
    <message>
        <source>%1 失敗: %2</source>
        <translation>%1 failed: %2</translation>
    </message>
    <message>
        <source>無法讀取 %1: %2</source>
        <translation>cannot read %1: %2</translation>
    </message>
    <message>
        <source>系統沒有說明時鐘是否經過網路對時</source>
        <translation>the system does not say whether network time keeps the clock</translation>
    </message>
    <message>
        <source>w32tm 沒有說明時間來源</source>
        <translation>w32tm does not name the time source</translation>
    </message>
    <message>
        <source>不明</source>
        <translation>unknown</translation>
    </message>
    <message>
        <source>已同步</source>
        <translation>synchronised</translation>
    </message>
    <message>
        <source>未同步</source>
        <translation>not synchronised</translation>
    </message>
    <message>
        <source>無法得知</source>
        <translation>cannot be learned</translation>
    </message>
    <message>
        <source>這台電腦的時鐘: %1</source>
        <translation>This computer&apos;s clock: %1</translation>
    </message>
    <message>
        <source>網路對時服務: %1</source>
        <translation>Network time service: %1</translation>
    </message>
    <message>
        <source>已開啟</source>
        <translation>on</translation>
    </message>
    <message>
        <source>已關閉</source>
        <translation>off</translation>
    </message>
    <message>
        <source>時間來源: %1</source>
        <translation>Time source: %1</translation>
    </message>
    <message>
        <source>上次對時: %1</source>
        <translation>Last synchronised: %1</translation>
    </message>
    <message>
        <source>原因: %1</source>
        <translation>Reason: %1</translation>
    </message>
    <message>
        <source>時間狀態檔</source>
        <translation>time status file</translation>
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
    <name>TTransmitHistory</name>
    <message>
        <source>寫入 %1 / %2 區塊</source>
        <translation>%1 of %2 blocks written</translation>
    </message>
    <message>
        <source>網路閘道器</source>
        <translation>gateway</translation>
    </message>
    <message>
        <source>逐站傳輸</source>
        <translation>sequential</translation>
    </message>
    <message>
        <source>廣播寫入</source>
        <translation>broadcast</translation>
    </message>
    <message>
        <source>只傳輸變更</source>
        <translation>only what changed</translation>
    </message>
    <message>
        <source>串列埠</source>
        <translation>serial</translation>
    </message>
</context>
<context>
    <name>TTransmitNote</name>
    <message>
        <source>等待站台回應... 剩 %1 秒</source>
        <translation>Waiting for the station to answer... %1 s left</translation>
    </message>
</context>
<context>
    <name>TTransmitRun</name>
    <message>
        <source>[%1] %2 傳輸成功</source>
        <translation>[%1] %2 transmitted</translation>
    </message>
    <message>
        <source>[%1] %2 傳輸中斷</source>
        <translation>[%1] %2 transmission interrupted</translation>
    </message>
    <message>
        <source>全部站台</source>
        <translation>All stations</translation>
    </message>
    <message>
        <source>[%1] 已廣播寫入全部站台, 逐站讀回核對</source>
        <translation>[%1] Written to all stations by broadcast; reading each station back</translation>
    </message>
    <message>
        <source>[%1] %2 讀回不符, 重寫區塊 %3</source>
        <translation>[%1] %2 read back different, blocks written again: %3</translation>
    </message>
    <message>
        <source>站號「%1」無效: 站號必須是 1 到 254 的整數</source>
        <translation>Station number &quot;%1&quot; is invalid: a station number is a whole number from 1 to 254</translation>
    </message>
    <message>
        <source>[%1] %2 傳輸失敗: %3</source>
        <translation>[%1] %2 transmission failed: %3</translation>
    </message>
    <message>
        <source>[%1] %2 未傳輸</source>
        <translation>[%1] %2 not transmitted</translation>
    </message>
    <message>
        <source>[%1] 傳輸中止: %2</source>
        <translation>[%1] Transmission stopped: %2</translation>
    </message>
    <message>
        <source>收到停止要求</source>
        <translation>a stop was requested</translation>
    </message>
    <message>
        <source>閘道器 %1 中斷連線</source>
        <translation>The gateway %1 dropped the connection</translation>
    </message>
    <message>
        <source>通訊埠 %1 無法使用</source>
        <translation>The serial port %1 cannot be used</translation>
    </message>
    <message>
        <source>線路在第 %1 筆資料中斷</source>
        <translation>the line failed at block %1</translation>
    </message>
    <message>
        <source>第 %1 筆資料的回應是其他站台的 (%2)</source>
        <translation>the answer to block %1 came from another station (%2)</translation>
    </message>
    <message>
        <source>第 %1 筆資料沒有回應</source>
        <translation>no answer to block %1</translation>
    </message>
    <message>
        <source>讀回不符: 區塊 %1</source>
        <translation>read back different: block %1</translation>
    </message>
    <message>
        <source>廣播寫入第 %1 筆資料時線路中斷</source>
        <translation>the line failed while block %1 was broadcast</translation>
    </message>
    <message>
        <source>[%1] %2 傳輸成功 (寫入 %3 / %4 區塊)</source>
        <translation>[%1] %2 transmitted (%3 of %4 blocks needed writing)</translation>
    </message>
    <message>
        <source>[%1] 已讀回全部站台, 沒有區塊需要廣播</source>
        <translation>[%1] Read back all stations; no block needs broadcasting</translation>
    </message>
    <message>
        <source>[%1] 已讀回全部站台, 廣播寫入區塊 %2, 逐站讀回核對</source>
        <translation>[%1] Read back all stations; blocks %2 written by broadcast; reading each station back</translation>
    </message>
    <message>
        <source>讀取在區塊 %1 中斷</source>
        <translation>interrupted at block %1</translation>
    </message>
    <message>
        <source>通訊埠故障: %1</source>
        <translation>the serial port failed: %1</translation>
    </message>
    <message>
        <source>區塊 %1 的回應是其他站台的 (%2)</source>
        <translation>the answer to the read of block %1 came from %2</translation>
    </message>
    <message>
        <source>區塊 %1 沒有回應</source>
        <translation>no answer to the read of block %1</translation>
    </message>
    <message>
        <source>%1: 與計劃檔不同, 區塊 %2</source>
        <translation>%1: differs in blocks %2</translation>
    </message>
    <message>
        <source>%1: 與計劃檔相同</source>
        <translation>%1: holds the profile</translation>
    </message>
    <message>
        <source>傳送第 %1 / %2 筆資料...</source>
        <translation>Sending block %1 of %2...</translation>
    </message>
    <message>
        <source>讀回第 %1 / %2 筆資料...</source>
        <translation>Reading back block %1 of %2...</translation>
    </message>
    <message>
        <source>站台 %1 / %2: %3</source>
        <translation>Station %1 of %2: %3</translation>
    </message>
    <message>
        <source>第 %1 筆資料的回應太長</source>
        <translation>the answer to block %1 was too long</translation>
    </message>
    <message>
        <source>區塊 %1 的回應太長</source>
        <translation>the answer to the read of block %1 was too long</translation>
    </message>
</context>
<context>
    <name>TTransmitWindow</name>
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
    <message>
        <source>歷史</source>
        <translation>History</translation>
    </message>
    <message>
        <source>九筆資料一次寫入線路上的每一個站台, 不在清單中的站台也會被寫入; 然後逐站讀回核對。清單中的站台全部勾選時才能選用。</source>
        <translation>The nine blocks are written once to every station on the line, stations not in the list too; then each station is read back. Can be chosen only while every station of the list is ticked.</translation>
    </message>
    <message>
        <source>TCP/IP 閘道器 %1</source>
        <translation>TCP/IP gateway %1</translation>
    </message>
    <message>
        <source>無法記住廣播寫入: %1</source>
        <translation>Cannot remember the broadcast loading: %1</translation>
    </message>
    <message>
        <source>這次傳輸照常結束 (結果見「通訊狀態」), 但沒有記入傳輸歷史.
%1</source>
        <translation>The transmission ended as usual (see the log page for the results), but it was not recorded in the history.
%1</translation>
    </message>
    <message>
        <source>%1 (站號無效)</source>
        <translation>%1 (invalid station number)</translation>
    </message>
    <message>
        <source>對時失敗: %1</source>
        <translation>Clock setting failed: %1</translation>
    </message>
    <message>
        <source>TCP/IP 傳輸</source>
        <translation>TCP/IP Transmission</translation>
    </message>
    <message>
        <source>%1 (站號 %2)</source>
        <translation>%1 (station %2)</translation>
    </message>
    <message>
        <source>先讀回每個站台的九筆資料, 只寫入與計劃檔不同的部分, 再讀回核對。站台已經有的資料不再傳送。</source>
        <translation>Reads the nine blocks of each station back first, writes only the ones that differ from the profile and reads those back. What a station already holds is not sent again.</translation>
    </message>
    <message>
        <source>無法記住只傳輸變更: %1</source>
        <translation>Cannot remember the choice to send only what changed: %1</translation>
    </message>
    <message>
        <source>比對</source>
        <translation>Compare</translation>
    </message>
    <message>
        <source>通訊埠沒有開啟。</source>
        <translation>The serial port is not open.</translation>
    </message>
    <message>
        <source>沒有站台可以傳輸: 請先在「工具 &gt; 選項」加入站台。</source>
        <translation>There is no station to transmit to: add stations under &quot;Tools &gt; Options&quot; first.</translation>
    </message>
    <message>
        <source>沒有勾選的站台: 請勾選要傳輸的站台。</source>
        <translation>No station is ticked: tick the stations to transmit to.</translation>
    </message>
    <message>
        <source>選擇要使用的串列通訊埠或 TCP/IP 閘道器</source>
        <translation>Choose the serial port or the TCP/IP gateway to use</translation>
    </message>
    <message>
        <source>%1, 未開啟</source>
        <translation>%1, not open</translation>
    </message>
    <message>
        <source>%1, 沒有連線: %2</source>
        <translation>%1, not connected: %2</translation>
    </message>
    <message>
        <source>沒有選擇通訊埠</source>
        <translation>No port was chosen</translation>
    </message>
    <message>
        <source>%1

請確認連接線和轉換器已接上, 或按「選擇通訊埠...」改用其他通訊埠。</source>
        <translation>%1

Check that the cable and the converter are connected, or press &quot;Choose Port...&quot; to use another port.</translation>
    </message>
    <message>
        <source>(先前) %1</source>
        <translation>(earlier) %1</translation>
    </message>
    <message>
        <source>選擇通訊埠 (&amp;P)...</source>
        <translation>Choose &amp;Port...</translation>
    </message>
    <message>
        <source>傳輸 (&amp;T)</source>
        <translation>&amp;Transmit</translation>
    </message>
    <message>
        <source>對時 (&amp;C)</source>
        <translation>&amp;Set Clocks</translation>
    </message>
    <message>
        <source>結束 (&amp;X)</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>廣播寫入 (&amp;B)</source>
        <translation>&amp;Broadcast loading</translation>
    </message>
    <message>
        <source>只傳輸變更 (&amp;O)</source>
        <translation>&amp;Only what changed</translation>
    </message>
</context>
</TS>
