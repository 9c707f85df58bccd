<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>Dialog</name>
    <message>
        <source>回路定数設定</source>
        <translation>Circuit Constants</translation>
    </message>
    <message>
        <source>グラフ定数設定</source>
        <translation>Graph Constants</translation>
    </message>
    <message>
        <source>グラフ倍率の設定</source>
        <translation>Graph Magnification</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>ｷｬﾝｾﾙ</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Ｒ　［Ω］：</source>
        <translation>R [Ω]:</translation>
    </message>
    <message>
        <source>Ｃ　［Ｆ］：</source>
        <translation>C [F]:</translation>
    </message>
    <message>
        <source>Ｌ　［Ｈ］：</source>
        <translation>L [H]:</translation>
    </message>
    <message>
        <source>回路定数</source>
        <translation>Circuit</translation>
    </message>
    <message>
        <source>横軸最小：</source>
        <translation>X min:</translation>
    </message>
    <message>
        <source>横軸最大：</source>
        <translation>X max:</translation>
    </message>
    <message>
        <source>縦軸最小：</source>
        <translation>Y min:</translation>
    </message>
    <message>
        <source>縦軸最大：</source>
        <translation>Y max:</translation>
    </message>
    <message>
        <source>計算点数：</source>
        <translation>Points:</translation>
    </message>
    <message>
        <source>グラフ定数</source>
        <translation>Graph</translation>
    </message>
    <message>
        <source>表示倍率：</source>
        <translation>Display:</translation>
    </message>
    <message>
        <source>印刷倍率：</source>
        <translation>Print:</translation>
    </message>
    <message>
        <source>グラフ倍率</source>
        <translation>Scale</translation>
    </message>
    <message>
        <source>回路と使い方の説明</source>
        <translation>About the Circuit and Its Use</translation>
    </message>
    <message>
        <source>電子回路シミュレーション</source>
        <translation>Circuit Simulation</translation>
    </message>
    <message>
        <source>%1の値が使えません。
絶対値が 25.6 以下の数値を入力してください。
%1は元の値のままです。</source>
        <translation>The %1 cannot be used.
Enter a number whose absolute value is 25.6 or less.
The %1 keeps its old value.</translation>
    </message>
    <message>
        <source>表示倍率</source>
        <translation>display magnification</translation>
    </message>
    <message>
        <source>印刷倍率</source>
        <translation>print magnification</translation>
    </message>
    <message>
        <source>ファイル読み込みに失敗しました。</source>
        <translation>The file could not be read.</translation>
    </message>
    <message>
        <source>確認</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>DATファイルではありません</source>
        <translation>Not a DAT file</translation>
    </message>
    <message>
        <source>GetOpenFileName Error</source>
        <translation>GetOpenFileName Error</translation>
    </message>
    <message>
        <source>Open error</source>
        <translation>Open error</translation>
    </message>
    <message>
        <source>GetSaveFileName Error</source>
        <translation>GetSaveFileName Error</translation>
    </message>
    <message>
        <source>File</source>
        <translation>File</translation>
    </message>
    <message>
        <source>ファイル書き込みに失敗しました。</source>
        <translation>The file could not be written.</translation>
    </message>
</context>
<context>
    <name>Menu</name>
    <message>
        <source>ファイル  </source>
        <translation>File</translation>
    </message>
    <message>
        <source>読出し</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>印刷</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>終了</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>グラフ描画　</source>
        <translation>Graph</translation>
    </message>
    <message>
        <source>描画更新</source>
        <translation>Redraw</translation>
    </message>
    <message>
        <source>重ね描き</source>
        <translation>Overlay</translation>
    </message>
    <message>
        <source>クリア</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>データの描画</source>
        <translation>Draw Data</translation>
    </message>
    <message>
        <source>ＦＥＴ増幅器　</source>
        <translation>FET Amplifier</translation>
    </message>
    <message>
        <source>直列負帰還増幅器</source>
        <translation>Series Negative Feedback Amplifier</translation>
    </message>
    <message>
        <source>解析特性  　</source>
        <translation>Analysis</translation>
    </message>
    <message>
        <source>利得・位相周波数特性</source>
        <translation>Gain and Phase vs. Frequency</translation>
    </message>
    <message>
        <source>利得周波数特性</source>
        <translation>Gain vs. Frequency</translation>
    </message>
    <message>
        <source>位相周波数特性</source>
        <translation>Phase vs. Frequency</translation>
    </message>
    <message>
        <source>ベクトル軌跡</source>
        <translation>Vector Locus</translation>
    </message>
    <message>
        <source>定数増減　　</source>
        <translation>Step</translation>
    </message>
    <message>
        <source>増加１</source>
        <translation>Increase 1</translation>
    </message>
    <message>
        <source>減少１</source>
        <translation>Decrease 1</translation>
    </message>
    <message>
        <source>初期値</source>
        <translation>Initial Values</translation>
    </message>
    <message>
        <source>定数設定　　</source>
        <translation>Constants</translation>
    </message>
    <message>
        <source>回路定数</source>
        <translation>Circuit Constants</translation>
    </message>
    <message>
        <source>グラフ定数</source>
        <translation>Graph Constants</translation>
    </message>
    <message>
        <source>グラフ倍率</source>
        <translation>Graph Magnification</translation>
    </message>
    <message>
        <source>説明　　 　</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>ヘルプ </source>
        <translation>Help</translation>
    </message>
    <message>
        <source>バージョン </source>
        <translation>Version</translation>
    </message>
    <message>
        <source>探索</source>
        <translation>Explore</translation>
    </message>
    <message>
        <source>探索パネル...</source>
        <translation>Explore Panel...</translation>
    </message>
    <message>
        <source>読み取り</source>
        <translation>Readout</translation>
    </message>
    <message>
        <source>注釈</source>
        <translation>Annotations</translation>
    </message>
    <message>
        <source>SPICE照合</source>
        <translation>SPICE Check</translation>
    </message>
    <message>
        <source>測定データ...</source>
        <translation>Measurement Data...</translation>
    </message>
    <message>
        <source>測定データを消去</source>
        <translation>Remove Measurement Data</translation>
    </message>
    <message>
        <source>見分けやすい配色</source>
        <translation>Accessible Colours</translation>
    </message>
    <message>
        <source>方形波応答</source>
        <translation>Square-Wave Response</translation>
    </message>
    <message>
        <source>極・零点</source>
        <translation>Poles and Zeros</translation>
    </message>
    <message>
        <source>回路図</source>
        <translation>Circuit Diagram</translation>
    </message>
    <message>
        <source>漸近線</source>
        <translation>Asymptotes</translation>
    </message>
    <message>
        <source>画像として保存...</source>
        <translation>Save Picture...</translation>
    </message>
    <message>
        <source>画像をコピー</source>
        <translation>Copy Picture</translation>
    </message>
    <message>
        <source>講義モード</source>
        <translation>Lecture Mode</translation>
    </message>
    <message>
        <source>表示言語 / Language</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>日本語</source>
        <translation>Japanese</translation>
    </message>
    <message>
        <source>English</source>
        <translation>English</translation>
    </message>
</context>
<context>
    <name>Panel</name>
    <message>
        <source>探索パネル</source>
        <translation>Explore Panel</translation>
    </message>
    <message>
        <source>回路定数</source>
        <translation>Circuit Constants</translation>
    </message>
    <message>
        <source>負帰還率</source>
        <translation>Feedback Ratios</translation>
    </message>
    <message>
        <source>掃引</source>
        <translation>Sweep</translation>
    </message>
    <message>
        <source>グラフ定数（軸の範囲）</source>
        <translation>Graph Constants (Axis Ranges)</translation>
    </message>
    <message>
        <source>設計値に戻す</source>
        <translation>Back to Design Values</translation>
    </message>
    <message>
        <source>シナリオを開く...</source>
        <translation>Open Scenario...</translation>
    </message>
    <message>
        <source>シナリオを保存...</source>
        <translation>Save Scenario...</translation>
    </message>
    <message>
        <source>前回の値</source>
        <translation>Last Session's Values</translation>
    </message>
    <message>
        <source>曲線 %1</source>
        <translation>Curve %1</translation>
    </message>
    <message>
        <source>開始周波数  Hz</source>
        <translation>Start frequency  Hz</translation>
    </message>
    <message>
        <source>終了周波数  Hz</source>
        <translation>End frequency  Hz</translation>
    </message>
    <message>
        <source>点数</source>
        <translation>Points</translation>
    </message>
    <message>
        <source>方形波</source>
        <translation>Square Wave</translation>
    </message>
    <message>
        <source>周波数  Hz</source>
        <translation>Frequency  Hz</translation>
    </message>
    <message>
        <source>振幅  V</source>
        <translation>Amplitude  V</translation>
    </message>
    <message>
        <source>利得軸の最小  dB</source>
        <translation>Gain axis minimum  dB</translation>
    </message>
    <message>
        <source>利得軸の最大  dB</source>
        <translation>Gain axis maximum  dB</translation>
    </message>
    <message>
        <source>位相軸の最小  度</source>
        <translation>Phase axis minimum  °</translation>
    </message>
    <message>
        <source>位相軸の最大  度</source>
        <translation>Phase axis maximum  °</translation>
    </message>
    <message>
        <source>ベクトル軌跡の実軸の最小</source>
        <translation>Locus real axis minimum</translation>
    </message>
    <message>
        <source>ベクトル軌跡の実軸の最大</source>
        <translation>Locus real axis maximum</translation>
    </message>
    <message>
        <source>ベクトル軌跡の虚軸の最小</source>
        <translation>Locus imaginary axis minimum</translation>
    </message>
    <message>
        <source>ベクトル軌跡の虚軸の最大</source>
        <translation>Locus imaginary axis maximum</translation>
    </message>
    <message>
        <source>読み取り</source>
        <translation>Readout</translation>
    </message>
    <message>
        <source>解説</source>
        <translation>Explanation</translation>
    </message>
    <message>
        <source>SPICE照合</source>
        <translation>SPICE Check</translation>
    </message>
    <message>
        <source>測定との比較</source>
        <translation>Against Measurement</translation>
    </message>
    <message>
        <source>帰還率 [%]</source>
        <translation>Feedback [%]</translation>
    </message>
    <message>
        <source>利得 [dB]</source>
        <translation>Gain [dB]</translation>
    </message>
    <message>
        <source>位相 [°]</source>
        <translation>Phase [°]</translation>
    </message>
    <message>
        <source>比べる帰還率 [%]</source>
        <translation>Feedback ratio compared [%]</translation>
    </message>
    <message>
        <source>周波数 [Hz]</source>
        <translation>Frequency [Hz]</translation>
    </message>
    <message>
        <source>測定 [dB]</source>
        <translation>Measured [dB]</translation>
    </message>
    <message>
        <source>モデル [dB]</source>
        <translation>Model [dB]</translation>
    </message>
    <message>
        <source>差 [dB]</source>
        <translation>Difference [dB]</translation>
    </message>
    <message>
        <source>測定 [°]</source>
        <translation>Measured [°]</translation>
    </message>
    <message>
        <source>モデル [°]</source>
        <translation>Model [°]</translation>
    </message>
    <message>
        <source>差 [°]</source>
        <translation>Difference [°]</translation>
    </message>
    <message>
        <source>周波数 %1</source>
        <translation>Frequency %1</translation>
    </message>
    <message>
        <source>最も近い測定点: </source>
        <translation>Nearest measured point: </translation>
    </message>
    <message>
        <source>%1 を開けません（%2）。読める JSON のシナリオファイルを選んでください。</source>
        <translation>Cannot open %1 (%2). Choose a readable JSON scenario file.</translation>
    </message>
    <message>
        <source>%1 を開きました。</source>
        <translation>Opened %1.</translation>
    </message>
    <message>
        <source>保存できませんでした: %1</source>
        <translation>Could not save: %1</translation>
    </message>
    <message>
        <source>%1 に保存しました。</source>
        <translation>Saved to %1.</translation>
    </message>
    <message>
        <source>前回の値はありません。</source>
        <translation>There are no values from a last session.</translation>
    </message>
    <message>
        <source>前回の値に戻しました。</source>
        <translation>Back to the last session's values.</translation>
    </message>
    <message>
        <source>結合コンデンサ  Cc</source>
        <translation>Coupling capacitor  Cc</translation>
    </message>
    <message>
        <source>ドレイン抵抗  RD</source>
        <translation>Drain resistor  RD</translation>
    </message>
    <message>
        <source>相互コンダクタンス  gm</source>
        <translation>Transconductance  gm</translation>
    </message>
    <message>
        <source>ドレイン内部抵抗  rd</source>
        <translation>Drain resistance  rd</translation>
    </message>
    <message>
        <source>次段のゲート抵抗  RG</source>
        <translation>Next stage's gate resistor  RG</translation>
    </message>
    <message>
        <source>ドレイン・ソース間容量  Cds</source>
        <translation>Drain-source capacitance  Cds</translation>
    </message>
    <message>
        <source>ゲート・ソース間容量  Cgs</source>
        <translation>Gate-source capacitance  Cgs</translation>
    </message>
    <message>
        <source>ゲート・ドレイン間容量  Cgd</source>
        <translation>Gate-drain capacitance  Cgd</translation>
    </message>
</context>
<context>
    <name>Window</name>
    <message>
        <source>電子回路解析（Ｍｏｒｖａｎｔ）</source>
        <translation>Circuit Analysis (Morvant)</translation>
    </message>
    <message>
        <source>測定データ</source>
        <translation>Measurement Data</translation>
    </message>
    <message>
        <source>測定データを開く</source>
        <translation>Open Measurement Data</translation>
    </message>
    <message>
        <source>画像として保存</source>
        <translation>Save Picture</translation>
    </message>
    <message>
        <source>PNG 画像 (*.png);;SVG 画像 (*.svg);;PDF 文書 (*.pdf)</source>
        <translation>PNG image (*.png);;SVG image (*.svg);;PDF document (*.pdf)</translation>
    </message>
    <message>
        <source>画像を保存できません。
%1</source>
        <translation>The picture cannot be saved.
%1</translation>
    </message>
    <message>
        <source>測定データ (*.csv *.txt *.tsv *.dat);;*.* (*.*)</source>
        <translation>Measurement data (*.csv *.txt *.tsv *.dat);;All files (*.*)</translation>
    </message>
    <message>
        <source>シナリオを開く</source>
        <translation>Open Scenario</translation>
    </message>
    <message>
        <source>シナリオを保存</source>
        <translation>Save Scenario</translation>
    </message>
    <message>
        <source>SPICE照合</source>
        <translation>SPICE Check</translation>
    </message>
</context>
</TS>
