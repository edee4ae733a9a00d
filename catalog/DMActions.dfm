object DM_Actions: TDM_Actions
  OldCreateOrder = False
  OnCreate = DataModuleCreate
  Left = 200
  Top = 120
  Height = 300
  Width = 400
  object ImageList: TQVImageList
  end
  object ActionList: TActionList
    Images = ImageList
    object act_EditExUndo: TEditExUndo
      Category = 'Edit'
      Caption = 'Cofnij'
      HelpContext = 1410
      Hint = 'Cofnij|Cofa ostatnią zmianę.'
      ImageIndex = 110
      ShortCut = 32776
    end
    object act_EditExRedo: TEditExRedo
      Category = 'Edit'
      Caption = 'Ponów'
      HelpContext = 1420
      Hint = 'Ponów|Ponawia ostatnio cofniętą zmianę.'
      ImageIndex = 111
      ShortCut = 49160
    end
    object act_EditExCut: TEditExCut
      Category = 'Edit'
      Caption = 'Wy&tnij'
      HelpContext = 1430
      Hint = 'Wytnij|Przenosi zaznaczenie do schowka.'
      ImageIndex = 112
      ShortCut = 16472
    end
    object act_EditExCopy: TEditExCopy
      Category = 'Edit'
      Caption = '&Kopiuj'
      HelpContext = 1440
      Hint = 'Kopiuj|Kopiuje zaznaczenie do schowka.'
      ImageIndex = 113
      ShortCut = 16451
    end
    object act_EditExPaste: TEditExPaste
      Category = 'Edit'
      Caption = '&Wklej'
      HelpContext = 1450
      Hint = 'Wklej|Wstawia zawartość schowka.'
      ImageIndex = 114
      ShortCut = 16470
    end
    object act_EditExDelete: TEditExDelete
      Category = 'Edit'
      Caption = 'Usuń'
      HelpContext = 1460
      Hint = 'Usuń|Usuwa zaznaczenie.'
      ImageIndex = 115
      ShortCut = 46
    end
    object act_EditExInsRow: TEditExInsRow
      Category = 'Edit'
      Caption = 'Wstaw w&iersz'
      HelpContext = 1470
      Hint = 'Wstaw wiersz|Wstawia nowy wiersz do tabeli.'
      ImageIndex = 116
      ShortCut = 45
    end
    object act_EditExDelRow: TEditExDelRow
      Category = 'Edit'
      Caption = 'Usuń wie&rsz'
      HelpContext = 1480
      Hint = 'Usuń wiersz|Usuwa bieżący wiersz tabeli.'
      ImageIndex = 117
      ShortCut = 16392
    end
    object act_EditExSearch: TEditExSearch
      Category = 'Edit'
      Caption = '&Znajdź ...'
      HelpContext = 1490
      Hint = 'Znajdź|Wyszukuje tekst w tabeli.'
      ImageIndex = 118
      ShortCut = 16454
    end
    object act_EditExReplace: TEditExReplace
      Category = 'Edit'
      Caption = 'Zas&tąp ...'
      HelpContext = 1500
      Hint = 'Zastąp|Wyszukuje tekst w tabeli i zastępuje go innym.'
      ImageIndex = 119
      ShortCut = 16456
    end
    object act_EditExSearchNext: TEditExSearchNext
      Category = 'Edit'
      Caption = 'Znajdź &następny'
      HelpContext = 1510
      Hint = 'Znajdź następny|Powtarza ostatnie wyszukiwanie.'
      ImageIndex = 120
      ShortCut = 16462
    end
    object act_EditExVar: TEditExVar
      Category = 'Edit'
      Caption = '&Zmienne'
      Hint = 'Zmienne|Wstawia zmienną.'
      ImageIndex = 121
    end
    object act_EditExSelectAll: TEditExSelectAll
      Category = 'Edit'
      Caption = 'Zaznacz wszystko'
      Hint = 'Zaznacz wszystko|Zaznacza cały tekst.'
      ImageIndex = 122
    end
    object act_PrintPrevPageUp: TPrintPrevPageUp
      Category = 'PrintPrev'
      Caption = '&Poprzednia strona'
      HelpContext = 1191
      Hint = 'Poprzednia strona|Pokazuje poprzednią stronę wydruku.'
      ImageIndex = 123
      ShortCut = 33
    end
    object act_PrintPrevPageDown: TPrintPrevPageDown
      Category = 'PrintPrev'
      Caption = '&Następna strona'
      HelpContext = 1192
      Hint = 'Następna strona|Pokazuje następną stronę wydruku.'
      ImageIndex = 124
      ShortCut = 34
    end
    object act_PrintPrevFirstPage: TPrintPrevFirstPage
      Category = 'PrintPrev'
      Caption = 'Pie&rwsza strona'
      HelpContext = 1193
      Hint = 'Pierwsza strona|Pokazuje pierwszą stronę wydruku.'
      ImageIndex = 125
      ShortCut = 36
    end
    object act_PrintPrevLastPage: TPrintPrevLastPage
      Category = 'PrintPrev'
      Caption = '&Ostatnia strona'
      HelpContext = 1194
      Hint = 'Ostatnia strona|Pokazuje ostatnią stronę wydruku.'
      ImageIndex = 126
      ShortCut = 35
    end
    object act_PrintPrevGoToPage: TPrintPrevGoToPage
      Category = 'PrintPrev'
      Caption = '&Pokaż stronę ...'
      HelpContext = 1195
      Hint = 'Pokaż stronę|Pokazuje stronę wydruku o podanym numerze.'
      ImageIndex = 127
    end
    object act_PrintPrevPrint: TPrintPrevPrint
      Category = 'PrintPrev'
      Caption = '&Drukuj ...'
      Enabled = False
      HelpContext = 1196
      Hint = 'Drukuj|Drukuje oglądany wydruk.'
      ImageIndex = 128
    end
    object act_PrintPrevFormat: TPrintPrevFormat
      Category = 'PrintPrev'
      Caption = '&Format wydruków...'
      HelpContext = 1197
      Hint = 'Format wydruków|Ustala format wydruków.'
      ImageIndex = 129
    end
    object act_HelpOnHelp: THelpOnHelp
      Category = 'Help'
      Caption = 'Pomo&c'
      HelpContext = 3510
      Hint = 'Pomoc|Pokazuje pomoc do wskazanego elementu.'
      ImageIndex = 130
      ShortCut = 112
      OnExecute = act_HelpOnHelpExecute
    end
    object act_HelpIndex: TAction
      Category = 'Help'
      Caption = '&Spis treści'
      HelpContext = 3520
      Hint = 'Spis treści|Pokazuje spis treści pomocy.'
      ImageIndex = 131
      OnExecute = act_HelpIndexExecute
    end
    object act_HelpWindowsHelp: TAction
      Category = 'Help'
      Caption = '&Używanie pomocy'
      HelpContext = 3530
      Hint = 'Używanie pomocy|Pokazuje, jak korzystać z pomocy.'
      ImageIndex = 132
      OnExecute = act_HelpWindowsHelpExecute
    end
    object act_EditKatLBCancel: TEditKatLBCancel
      Category = 'EditKatLB'
      Caption = 'Anuluj'
      HelpContext = 9000
      Hint = 'Anuluj|Anuluje zmiany bieżącego elementu.'
      ImageIndex = 133
    end
    object act_EditKatLBDelete: TEditKatLBDelete
      Category = 'EditKatLB'
      Caption = '&Usuń'
      HelpContext = 9010
      Hint = 'Usuń|Usuwa zaznaczone elementy katalogu.'
      ImageIndex = 134
      ShortCut = 46
    end
    object act_EditKatLBInsert: TEditKatLBInsert
      Category = 'EditKatLB'
      Caption = '&Dodaj'
      HelpContext = 9020
      Hint = 'Dodaj|Dodaje nowy element do katalogu.'
      ImageIndex = 135
      ShortCut = 45
    end
    object act_EditKatLBOk: TEditKatLBOk
      Category = 'EditKatLB'
      Caption = 'OK'
      HelpContext = 9030
      Hint = 'OK|Zatwierdza zmiany bieżącego elementu.'
      ImageIndex = 136
    end
    object act_EditKatLBOpen: TEditKatLBOpen
      Category = 'EditKatLB'
      Caption = '&Otwórz z pliku'
      HelpContext = 9040
      Hint = 'Otwórz z pliku|Dodaje do katalogu elementy z pliku.'
      ImageIndex = 137
      ShortCut = 16463
    end
    object act_EditKatLBSave: TEditKatLBSave
      Category = 'EditKatLB'
      Caption = '&Zchowaj w pliku'
      HelpContext = 9050
      Hint = 'Zachowaj w pliku|Zapisuje zaznaczone elementy w pliku.'
      ImageIndex = 138
      ShortCut = 16467
    end
    object act_EditKatLBSelectAll: TEditKatLBSelectAll
      Category = 'EditKatLB'
      Caption = 'Zaznacz wszystkie'
      HelpContext = 9060
      Hint = 'Zaznacz wszystkie|Zaznacza wszystkie elementy listy.'
      ImageIndex = 139
    end
    object act_ViewDrawProperties: TDrawEditProperties
      Category = 'View'
      Caption = 'Właściwości rysowania ...'
      HelpContext = 1730
      Hint = 'Właściwości rysowania|Ustala właściwości rysowania.'
      ImageIndex = 140
    end
    object act_ViewZoomIn: TDrawZoomIn
      Category = 'View'
      Caption = 'Zoom +'
      HelpContext = 1740
      Hint = 'Zoom +|Powiększa rysunek.'
      ImageIndex = 141
      ShortCut = 118
    end
    object act_ViewZoomOut: TDrawZoomOut
      Category = 'View'
      Caption = 'Zoom -'
      HelpContext = 1750
      Hint = 'Zoom -|Pomniejsza rysunek.'
      ImageIndex = 142
      ShortCut = 119
    end
    object act_ViewZoomExt: TDrawZoomExt
      Category = 'View'
      Caption = 'Zoom - zakres rysunku'
      HelpContext = 1760
      Hint = 'Zoom - zakres rysunku|Pokazuje cały zakres rysunku.'
      ImageIndex = 143
      ShortCut = 16474
    end
    object act_ViewZoomAll: TDrawZoomAll
      Category = 'View'
      Caption = 'Zoom - całość'
      HelpContext = 1770
      Hint = 'Zoom - całość|Pokazuje cały rysunek.'
      ImageIndex = 144
      ShortCut = 16449
    end
    object act_ViewZoomWindow: TDrawZoomWindow
      Category = 'View'
      Caption = 'Zoom - okno'
      HelpContext = 1780
      Hint = 'Zoom - okno|Powiększa wskazany prostokąt rysunku.'
      ImageIndex = 145
      ShortCut = 16471
    end
    object act_ViewZoomPrev: TDrawZoomPrev
      Category = 'View'
      Caption = 'Poprzednia skala'
      HelpContext = 1790
      Hint = 'Poprzednia skala|Przywraca poprzedni widok rysunku.'
      ImageIndex = 146
      ShortCut = 117
    end
    object act_ViewZoomDynamic: TDrawZoomDynamic
      Category = 'View'
      Caption = 'Zoom płynny'
      HelpContext = 1800
      Hint = 'Zoom płynny|Płynnie powiększa i pomniejsza rysunek.'
      ImageIndex = 147
      ShortCut = 16453
    end
    object act_ViewPan: TDrawPan
      Category = 'View'
      Caption = 'Przesuwanie rysunku'
      HelpContext = 1810
      Hint = 'Przesuwanie rysunku|Przesuwa widok rysunku.'
      ImageIndex = 148
      ShortCut = 16433
    end
    object act_ViewRepaint: TDrawRepaint
      Category = 'View'
      Caption = 'Odmaluj rysunek'
      HelpContext = 1820
      Hint = 'Odmaluj rysunek|Rysuje rysunek od nowa.'
      ImageIndex = 149
      ShortCut = 116
    end
    object act_ViewEditLabels: TDrawEditLabels
      Category = 'View'
      Caption = 'Format etykiet elementów ...'
      HelpContext = 1830
      Hint = 'Format etykiet elementów|Ustala format etykiet elementów.'
      ImageIndex = 150
    end
    object act_ViewEditLayers: TDrawEditLayers
      Category = 'View'
      Caption = 'Format warstw rysunku ...'
      HelpContext = 1840
      Hint = 'Format warstw rysunku|Ustala warstwy rysunku.'
      ImageIndex = 151
    end
    object act_ViewEditFormat: TEditExFormat
      Category = 'View'
      Caption = 'Formatuj tabelę ...'
      HelpContext = 1850
      Hint = 'Formatuj tabelę|Ustala kolumny i wygląd tabeli.'
      ImageIndex = 152
    end
    object act_ViewSort: TEditExSort
      Category = 'View'
      Caption = 'Sortuj tabelę ...'
      HelpContext = 1860
      Hint = 'Sortuj tabelę|Porządkuje wiersze tabeli.'
      ImageIndex = 153
    end
    object act_ViewZoom5: TDrawZoomValue
      Category = 'View'
      Caption = 'Skala 5%'
      HelpContext = 1950
      Hint = 'Skala 5%|Pokazuje rysunek w skali 5%.'
      ImageIndex = 154
      ZoomValue = 5
    end
    object act_ViewZoom10: TDrawZoomValue
      Category = 'View'
      Caption = 'Skala 10%'
      HelpContext = 1950
      Hint = 'Skala 10%|Pokazuje rysunek w skali 10%.'
      ImageIndex = 154
      ZoomValue = 10
    end
    object act_ViewZoom25: TDrawZoomValue
      Category = 'View'
      Caption = 'Skala 25%'
      HelpContext = 1950
      Hint = 'Skala 25%|Pokazuje rysunek w skali 25%.'
      ImageIndex = 154
      ZoomValue = 25
    end
    object act_ViewZoom50: TDrawZoomValue
      Category = 'View'
      Caption = 'Skala 50%'
      HelpContext = 1950
      Hint = 'Skala 50%|Pokazuje rysunek w skali 50%.'
      ImageIndex = 154
      ZoomValue = 50
    end
    object act_ViewZoom75: TDrawZoomValue
      Category = 'View'
      Caption = 'Skala 75%'
      HelpContext = 1950
      Hint = 'Skala 75%|Pokazuje rysunek w skali 75%.'
      ImageIndex = 154
      ZoomValue = 75
    end
    object act_ViewZoom100: TDrawZoomValue
      Category = 'View'
      Caption = 'Skala 100%'
      HelpContext = 1950
      Hint = 'Skala 100%|Pokazuje rysunek w skali 100%.'
      ImageIndex = 154
      ZoomValue = 100
    end
    object act_ViewZoom150: TDrawZoomValue
      Category = 'View'
      Caption = 'Skala 150%'
      HelpContext = 1950
      Hint = 'Skala 150%|Pokazuje rysunek w skali 150%.'
      ImageIndex = 154
      ZoomValue = 150
    end
    object act_ViewZoom200: TDrawZoomValue
      Category = 'View'
      Caption = 'Skala 200%'
      HelpContext = 1950
      Hint = 'Skala 200%|Pokazuje rysunek w skali 200%.'
      ImageIndex = 154
      ZoomValue = 200
    end
    object act_FilePlot: TDrawPlot
      Category = 'File'
      Caption = 'Plotuj rysunek ...'
      HelpContext = 1182
      Hint = 'Plotuj rysunek|Drukuje rysunek.'
      ImageIndex = 155
    end
    object act_FilePlotPrev: TDrawPlotPrev
      Category = 'File'
      Caption = 'Podgląd plotowania'
      HelpContext = 1211
      Hint = 'Podgląd plotowania|Pokazuje rysunek tak, jak zostanie wydrukowany.'
      ImageIndex = 156
    end
    object act_FilePlotFormat: TDrawPlotFormat
      Category = 'File'
      Caption = 'Format plotowania ...'
      HelpContext = 1220
      Hint = 'Format plotowania|Ustala format drukowania rysunku.'
      ImageIndex = 157
    end
    object act_PrintTab: TTabPrint
      Category = 'File'
      Caption = 'Drukuj tabelę'
      HelpContext = 1230
      Hint = 'Drukuj tabelę|Drukuje tabelę.'
      ImageIndex = 158
    end
    object act_DrawChangeLayer: TDrawChangeLayer
      Category = 'Draw'
      Caption = 'Przenieś na inną warstwę ...'
      HelpContext = 1560
      Hint = 'Przenieś na inną warstwę|Przenosi zaznaczone obiekty na inną warstwę.'
      ImageIndex = 159
    end
    object act_DrawGroup: TDrawGroup
      Category = 'Draw'
      Caption = 'Grupuj'
      HelpContext = 1570
      Hint = 'Grupuj|Łączy zaznaczone obiekty w grupę.'
      ImageIndex = 160
    end
    object act_DrawUnGroup: TDrawUnGroup
      Category = 'Draw'
      Caption = 'Cofnij grupowanie'
      HelpContext = 1580
      Hint = 'Cofnij grupowanie|Rozbija zaznaczoną grupę na obiekty.'
      ImageIndex = 161
    end
    object act_DrawMirrorL: TDrawMirrorL
      Category = 'Draw'
      Caption = 'Lustrz. odbicie w lewo'
      HelpContext = 1590
      Hint = 'Lustrzane odbicie w lewo|Dodaje lustrzane odbicie zaznaczenia po lewej stronie.'
      ImageIndex = 162
    end
    object act_DrawMirrorR: TDrawMirrorR
      Category = 'Draw'
      Caption = 'Lustrz. odbicie w prawo'
      HelpContext = 1600
      Hint = 'Lustrzane odbicie w prawo|Dodaje lustrzane odbicie zaznaczenia po prawej stronie.'
      ImageIndex = 163
    end
    object act_DrawMirrorT: TDrawMirrorT
      Category = 'Draw'
      Caption = 'Lustrz. odbicie w górę'
      HelpContext = 1610
      Hint = 'Lustrzane odbicie w górę|Dodaje lustrzane odbicie zaznaczenia powyżej.'
      ImageIndex = 164
    end
    object act_DrawMirrorB: TDrawMirrorB
      Category = 'Draw'
      Caption = 'Lustrz. odbicie w dół'
      HelpContext = 1620
      Hint = 'Lustrzane odbicie w dół|Dodaje lustrzane odbicie zaznaczenia poniżej.'
      ImageIndex = 165
    end
    object act_ViewScrollLeft: TAction
      Category = 'Draw'
      Caption = 'W lewo'
      Hint = 'W lewo|Przewija widok w lewo.'
      ImageIndex = 166
      ShortCut = 37
      OnExecute = act_ViewScrollExecute
    end
    object act_ViewScrollRight: TAction
      Category = 'Draw'
      Caption = 'W prawo'
      Hint = 'W prawo|Przewija widok w prawo.'
      ImageIndex = 167
      ShortCut = 39
      OnExecute = act_ViewScrollExecute
    end
    object act_ViewScrollUp: TAction
      Category = 'Draw'
      Caption = 'W górę'
      Hint = 'W górę|Przewija widok w górę.'
      ImageIndex = 168
      ShortCut = 38
      OnExecute = act_ViewScrollExecute
    end
    object act_ViewScrollDown: TAction
      Category = 'Draw'
      Caption = 'W dół'
      Hint = 'W dół|Przewija widok w dół.'
      ImageIndex = 169
      ShortCut = 40
      OnExecute = act_ViewScrollExecute
    end
    object act_EditBlockCopyNextFlor: TDrawNextTop
      Category = 'Draw'
      Caption = 'Następna kondygnacja'
      HelpContext = 1630
      Hint = 'Następna kondygnacja|Powiela zaznaczenie na następnej kondygnacji.'
      ImageIndex = 170
    end
    object act_EditBlockCopyLeft: TDrawNextLeft
      Category = 'Draw'
      Caption = 'Powiel w lewo'
      HelpContext = 1640
      Hint = 'Powiel w lewo|Powiela zaznaczenie w lewo.'
      ImageIndex = 171
    end
    object act_EditBlockCopyRight: TDrawNextRight
      Category = 'Draw'
      Caption = 'Powiel w prawo'
      HelpContext = 1650
      Hint = 'Powiel w prawo|Powiela zaznaczenie w prawo.'
      ImageIndex = 172
    end
    object act_PlotPrevShowPageNumbers: TPlotPrevShowPageNumbers
      Category = 'PlotPrev'
      Caption = 'Pokaż numery stron'
      HelpContext = 1222
      Hint = 'Pokaż numery stron|Pokazywanie numerów stron.'
      ImageIndex = 173
    end
    object act_PlotPrevShowPagination: TPlotPrevShowPagination
      Category = 'PlotPrev'
      Caption = 'Pokaż podział na strony'
      HelpContext = 1224
      Hint = 'Pokaż podział na strony|Pokazywanie podziału na strony.'
      ImageIndex = 174
    end
    object act_ErrListShowError: TErrListShowError
      Category = 'ErrorList'
      Caption = 'Wskaż błąd'
      HelpContext = 2891
      Hint = 'Wskaż błąd'
      ImageIndex = 175
    end
    object act_ErrListCheckItem: TErrListCheckItem
      Category = 'ErrorList'
      Caption = 'Odznacz'
      HelpContext = 2892
      Hint = 'Odznacz'
      ImageIndex = 176
    end
    object act_ErrListHelpItem: TErrListHelpItem
      Category = 'ErrorList'
      Caption = 'Pomoc do błędu'
      HelpContext = 2893
      Hint = 'Pomoc do błędu'
      ImageIndex = 177
    end
    object act_ErrListShowCheckBox: TErrListShowCheckBox
      Category = 'ErrorList'
      Caption = 'Pokazuj zaznaczenia błędów'
      Checked = True
      HelpContext = 2894
      Hint = 'Pokazuj zaznaczenia błędów'
      ImageIndex = 178
    end
    object act_ErrListShowHelpBtn: TErrListShowHelpBtn
      Category = 'ErrorList'
      Caption = 'Pokazuj przyciski pomocy'
      Checked = True
      HelpContext = 2895
      Hint = 'Pokazuj przyciski pomocy'
      ImageIndex = 179
    end
    object act_ErrListShowUnderline: TErrListShowUnderline
      Category = 'ErrorList'
      Caption = 'Podkreślaj wskazany błąd'
      Checked = True
      HelpContext = 2896
      Hint = 'Podkreślaj wskazany błąd'
      ImageIndex = 180
    end
    object act_WindowTile: TAction
      Category = 'Window'
      Caption = '&Kafelki'
      HelpContext = 3210
      Hint = 'Kafelki|Rozmieszcza okna obok siebie.'
      ImageIndex = 181
      OnExecute = act_WindowTileExecute
      OnUpdate = act_WindowChildrenUpdate
    end
    object act_WindowCascade: TWindowCascade
      Category = 'Window'
      Caption = 'K&askada'
      HelpContext = 3220
      Hint = 'Kaskada|Rozmieszcza okna kaskadowo.'
      ImageIndex = 182
    end
    object act_WindowTileHorizontal: TWindowTileHorizontal
      Category = 'Window'
      Caption = '&Rozmieść w poziomie'
      HelpContext = 3230
      Hint = 'Rozmieść w poziomie|Rozmieszcza okna jedno pod drugim.'
      ImageIndex = 183
    end
    object act_WindowTileVertical: TWindowTileVertical
      Category = 'Window'
      Caption = 'Rozmieść w &pionie'
      HelpContext = 3240
      Hint = 'Rozmieść w pionie|Rozmieszcza okna jedno obok drugiego.'
      ImageIndex = 184
    end
    object act_WindowArrangeIcons: TWindowArrange
      Category = 'Window'
      Caption = '&Uporządkuj ikony'
      HelpContext = 3250
      Hint = 'Uporządkuj ikony|Porządkuje ikony zminimalizowanych okien.'
      ImageIndex = 185
    end
    object act_Windowrestore: TAction
      Category = 'Window'
      Caption = '&Przywróć'
      HelpContext = 3260
      Hint = 'Przywróć|Przywraca normalny rozmiar bieżącego okna.'
      ImageIndex = 186
      OnExecute = act_WindowStateExecute
      OnUpdate = act_WindowStateUpdate
    end
    object act_WindowMinimize: TAction
      Category = 'Window'
      Caption = 'Mi&nimalizuj'
      HelpContext = 3270
      Hint = 'Minimalizuj|Minimalizuje bieżące okno.'
      ImageIndex = 187
      OnExecute = act_WindowStateExecute
      OnUpdate = act_WindowStateUpdate
    end
    object act_WindowMaximize: TAction
      Category = 'Window'
      Caption = '&Maksymalizuj'
      HelpContext = 3280
      Hint = 'Maksymalizuj|Maksymalizuje bieżące okno.'
      ImageIndex = 188
      OnExecute = act_WindowStateExecute
      OnUpdate = act_WindowStateUpdate
    end
    object act_WindowClose: TWindowClose
      Category = 'Window'
      Caption = '&Zamknij okno'
      HelpContext = 3290
      Hint = 'Zamknij okno|Zamyka bieżące okno.'
      ImageIndex = 189
    end
    object act_WindowMinimizeAll: TWindowMinimizeAll
      Category = 'Window'
      Caption = '&Minimalizuj wszystkie'
      HelpContext = 3300
      Hint = 'Minimalizuj wszystkie|Minimalizuje wszystkie okna.'
      ImageIndex = 190
    end
    object act_WindowCloseAll: TAction
      Category = 'Window'
      Caption = 'Zamknij &wszystkie'
      HelpContext = 3310
      Hint = 'Zamknij wszystkie|Zamyka wszystkie okna.'
      ImageIndex = 191
      OnExecute = act_WindowCloseAllExecute
      OnUpdate = act_WindowChildrenUpdate
    end
  end
  object Wzorek: TImageList
    Height = 8
    Width = 8
  end
  object SmallImageList: TImageList
    Height = 12
    Width = 12
  end
end
