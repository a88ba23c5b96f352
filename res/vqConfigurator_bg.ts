<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="bg_BG" sourcelanguage="en">
    <context>
        <name>ColorPickerPopup</name>
        <message>
            <source>Custom</source>
            <translation>Потребителски</translation>
        </message>
    </context>
    <context>
        <name>DevCom2</name>
        <message>
            <source>Dynamic Device</source>
            <translation>Динамично устройство</translation>
        </message>
        <message>
            <source>Background</source>
            <translation>Фон</translation>
        </message>
        <message>
            <source>Pass</source>
            <translation>Успех</translation>
        </message>
        <message>
            <source>Fail</source>
            <translation>Неуспех</translation>
        </message>
        <message>
            <source>Text</source>
            <translation>Текст</translation>
        </message>
        <message>
            <source>Progress</source>
            <translation>Напредък</translation>
        </message>
        <message>
            <source>Timer</source>
            <translation>Таймер</translation>
        </message>
        <message>
            <source>Credit</source>
            <translation>Кредит</translation>
        </message>
        <message>
            <source>Token</source>
            <translation>Жетон</translation>
        </message>
        <message>
            <source>Changer</source>
            <translation>Рестомат</translation>
        </message>
        <message>
            <source>Wifi SSID</source>
            <translation>Wifi SSID</translation>
        </message>
        <message>
            <source>WiFi Password</source>
            <translation>WiFi парола</translation>
        </message>
        <message>
            <source>Server write key</source>
            <translation>Ключ за запис на сървъра</translation>
        </message>
        <message>
            <source>Options</source>
            <translation>Опции</translation>
        </message>
        <message>
            <source>Selection timeout [sec]</source>
            <translation>Време за избор [сек]</translation>
        </message>
        <message>
            <source>Max selection quantity</source>
            <translation>Максимално избрано количество</translation>
        </message>
        <message>
            <source>Variable costs for quantity [cents]</source>
            <translation>Променливи цени за количество [стотинки]</translation>
        </message>
        <message>
            <source>Card info timeout [sec]</source>
            <translation>Време за информация от карта [сек]</translation>
        </message>
        <message>
            <source>Money to card timeout [sec]</source>
            <translation>Време за пари към карта [сек]</translation>
        </message>
        <message>
            <source>Clear unused credit timeout [sec]</source>
            <translation>Време за изчистване на неизползван кредит [сек]</translation>
        </message>
        <message>
            <source>Card charge amount [$]</source>
            <translation>Сума за зареждане на карта [$]</translation>
        </message>
        <message>
            <source>Card bonus amount [$]</source>
            <translation>Бонус сума за карта [$]</translation>
        </message>
        <message>
            <source>Language</source>
            <translation>Език</translation>
        </message>
        <message>
            <source>Currency</source>
            <translation>Валута</translation>
        </message>
        <message>
            <source>Custom currency (uu)&lt;br&gt;Format: symbol/subsymbol/decimals/scale (EUR/c/2/0)</source>
            <translation>Потребителска валута (uu)&lt;br&gt;Формат: символ/подсимвол/десетични знаци/мащаб (EUR/c/2/0)</translation>
        </message>
        <message>
            <source>Parallel interface channel</source>
            <translation>Канал на паралелния интерфейс</translation>
        </message>
        <message>
            <source>Pulse cost [cents]</source>
            <translation>Цена на импулс [стотинки]</translation>
        </message>
        <message>
            <source>Normally closed type</source>
            <translation>Нормално затворен тип</translation>
        </message>
        <message>
            <source>Noise filter [ms]</source>
            <translation>Филтър за смущения [мс]</translation>
        </message>
        <message>
            <source>Coin value - when not used validator set [cents]</source>
            <translation>Стойност на монета - когато не се използва наборът на приемника [стотинки]</translation>
        </message>
        <message>
            <source>Disabled coins [channel]</source>
            <translation>Забранени монети [канал]</translation>
        </message>
        <message>
            <source>Disabled coins (alternative set) [channel]</source>
            <translation>Забранени монети (алтернативен набор) [канал]</translation>
        </message>
        <message>
            <source>Note value - when not used validator set [cents]</source>
            <translation>Стойност на банкнота - когато не се използва наборът на приемника [стотинки]</translation>
        </message>
        <message>
            <source>Disabled notes [channel]</source>
            <translation>Забранени банкноти [канал]</translation>
        </message>
        <message>
            <source>Disabled notes (alternative set) [channel]</source>
            <translation>Забранени банкноти (алтернативен набор) [канал]</translation>
        </message>
        <message>
            <source>Left tokens/coins at low level signal [qty]</source>
            <translation>Оставащи жетони/монети при сигнал за ниско ниво [бр]</translation>
        </message>
        <message>
            <source>Single token/coin cost [cents]</source>
            <translation>Цена на един жетон/монета [стотинки]</translation>
        </message>
        <message>
            <source>Protection</source>
            <translation>Защита</translation>
        </message>
        <message>
            <source>Producer string</source>
            <translation>Текст на производителя</translation>
        </message>
        <message>
            <source>Parameter %1</source>
            <translation>Параметър %1</translation>
        </message>
        <message>
            <source>Coin validator</source>
            <translation>Монетоприемник</translation>
        </message>
        <message>
            <source>C</source>
            <translation>М</translation>
        </message>
        <message>
            <source>Banknote validator</source>
            <translation>Банкнотоприемник</translation>
        </message>
        <message>
            <source>B</source>
            <translation>Б</translation>
        </message>
        <message>
            <source>Hopper </source>
            <translation>Хопер </translation>
        </message>
        <message>
            <source>Token / Primary</source>
            <translation>Жетони / Основен</translation>
        </message>
        <message>
            <source>H1</source>
            <translation>Х1</translation>
        </message>
        <message>
            <source>Change / Secondary</source>
            <translation>Ресто / Вторичен</translation>
        </message>
        <message>
            <source>H2</source>
            <translation>Х2</translation>
        </message>
        <message>
            <source>H</source>
            <translation>Х</translation>
        </message>
        <message>
            <source>View Startup</source>
            <translation>Екран Стартиране</translation>
        </message>
        <message>
            <source>VSt</source>
            <translation>ЕСт</translation>
        </message>
        <message>
            <source>View Idle %1</source>
            <translation>Екран Покой %1</translation>
        </message>
        <message>
            <source>VI%1</source>
            <translation>ЕП%1</translation>
        </message>
        <message>
            <source>View Alert</source>
            <translation>Екран Тревога</translation>
        </message>
        <message>
            <source>VAl</source>
            <translation>ЕТр</translation>
        </message>
        <message>
            <source>View Limited</source>
            <translation>Екран Ограничен</translation>
        </message>
        <message>
            <source>VLm</source>
            <translation>ЕОг</translation>
        </message>
        <message>
            <source>View System</source>
            <translation>Екран Система</translation>
        </message>
        <message>
            <source>VSy</source>
            <translation>ЕСи</translation>
        </message>
        <message>
            <source>View Credit</source>
            <translation>Екран Кредит</translation>
        </message>
        <message>
            <source>VCr</source>
            <translation>ЕКр</translation>
        </message>
        <message>
            <source>View Card</source>
            <translation>Екран Карта</translation>
        </message>
        <message>
            <source>VCd</source>
            <translation>ЕКа</translation>
        </message>
        <message>
            <source>View ID %1</source>
            <translation>Екран ID %1</translation>
        </message>
        <message>
            <source>V%1</source>
            <translation>Е%1</translation>
        </message>
        <message>
            <source>WiFi module</source>
            <translation>WiFi модул</translation>
        </message>
        <message>
            <source>WF</source>
            <translation>WF</translation>
        </message>
        <message>
            <source>System controller</source>
            <translation>Системен контролер</translation>
        </message>
        <message>
            <source>Cnt</source>
            <translation>Кнт</translation>
        </message>
        <message>
            <source>Fiscal</source>
            <translation>Фискален</translation>
        </message>
        <message>
            <source>Fis</source>
            <translation>Фис</translation>
        </message>
        <message>
            <source>Buttons</source>
            <translation>Бутони</translation>
        </message>
        <message>
            <source>But</source>
            <translation>Бут</translation>
        </message>
        <message>
            <source>POS terminal</source>
            <translation>ПОС терминал</translation>
        </message>
        <message>
            <source>Pos</source>
            <translation>ПОС</translation>
        </message>
        <message>
            <source>Device ID %1</source>
            <translation>Устройство ID %1</translation>
        </message>
        <message>
            <source>D%1</source>
            <translation>У%1</translation>
        </message>
        <message>
            <source>Unknown ID %1</source>
            <translation>Неизвестно ID %1</translation>
        </message>
        <message>
            <source>U%1</source>
            <translation>Н%1</translation>
        </message>
        <message>
            <source>Use the values from validator</source>
            <translation>Използвай стойностите от приемника</translation>
        </message>
        <message>
            <source>Operate with tokens (fiscalized, disable machine if empty)</source>
            <translation>Работа с жетони (фискализирано, спиране на машината при празен хопер)</translation>
        </message>
        <message>
            <source>Delay after big data (woraround for NV10 and Evolution hopper)</source>
            <translation>Закъснение след големи данни (заобикаляне за NV10 и хопер Evolution)</translation>
        </message>
        <message>
            <source>Variable cost for quantity</source>
            <translation>Променлива цена за количество</translation>
        </message>
        <message>
            <source>Alternative currency set</source>
            <translation>Алтернативен набор валути</translation>
        </message>
        <message>
            <source>Machine setup</source>
            <translation>Настройка на машината</translation>
        </message>
        <message>
            <source>Setup keyword</source>
            <translation>Ключова дума за настройка</translation>
        </message>
        <message>
            <source>The device connected changed while the prompt was open, so no machine setup was written.</source>
            <translation>Свързаното устройство се смени, докато въпросът беше отворен, затова не беше записана настройка на машината.</translation>
        </message>
    </context>
    <context>
        <name>DevEspRelay</name>
        <message>
            <source>ESP Bridge board</source>
            <translation>ESP мостова платка</translation>
        </message>
        <message>
            <source>Parameter %1</source>
            <translation>Параметър %1</translation>
        </message>
        <message>
            <source>Update firmware</source>
            <translation>Обнови фърмуера</translation>
        </message>
        <message>
            <source>Select firmware</source>
            <translation>Избор на фърмуер</translation>
        </message>
        <message>
            <source>Firmware (*.efrm)</source>
            <translation>Фърмуер (*.efrm)</translation>
        </message>
        <message>
            <source>Firmware</source>
            <translation>Фърмуер</translation>
        </message>
        <message>
            <source>Load failed</source>
            <translation>Неуспешно зареждане</translation>
        </message>
        <message>
            <source>Invalid file</source>
            <translation>Невалиден файл</translation>
        </message>
        <message>
            <source>The device connected changed while the file was chosen, so no firmware was sent.</source>
            <translation>Свързаното устройство се смени, докато се избираше файлът, затова не беше изпратен фърмуер.</translation>
        </message>
        <message>
            <source>Sending firmware %p%</source>
            <translation>Изпращане на фърмуера %p%</translation>
        </message>
        <message>
            <source>The firmware was sent. The device restarts with it.</source>
            <translation>Фърмуерът е изпратен. Устройството се рестартира с него.</translation>
        </message>
    </context>
    <context>
        <name>DevVqControler1_1</name>
        <message>
            <source>vqControler</source>
            <translation>vqControler</translation>
        </message>
        <message>
            <source>Parameter %1</source>
            <translation>Параметър %1</translation>
        </message>
        <message>
            <source>Coin validator</source>
            <translation>Монетник</translation>
        </message>
        <message>
            <source>Buttons and Relays</source>
            <translation>Бутони и релета</translation>
        </message>
        <message>
            <source>Operator view</source>
            <translation>Изглед на оператора</translation>
        </message>
        <message>
            <source>Out of order view</source>
            <translation>Изглед „Не работи“</translation>
        </message>
        <message>
            <source>Idle view</source>
            <translation>Изглед в покой</translation>
        </message>
        <message>
            <source>Coins view</source>
            <translation>Изглед на монетите</translation>
        </message>
        <message>
            <source>Active view</source>
            <translation>Активен изглед</translation>
        </message>
        <message>
            <source>Coin code %1</source>
            <translation>Монета %1</translation>
        </message>
        <message>
            <source>Button code %1</source>
            <translation>Бутон %1</translation>
        </message>
        <message>
            <source>Active view mode %1</source>
            <translation>Режим %1</translation>
        </message>
        <message>
            <source>OPERATOR</source>
            <translation>ОПЕРАТОР</translation>
        </message>
        <message>
            <source>OUT OF ORDER</source>
            <translation>НЕ РАБОТИ</translation>
        </message>
        <message>
            <source>INSERT COIN</source>
            <translation>ПОСТАВЕТЕ МОНЕТА</translation>
        </message>
        <message>
            <source>Show Credit</source>
            <translation>Показване на кредита</translation>
        </message>
        <message>
            <source>Show Time</source>
            <translation>Показване на времето</translation>
        </message>
        <message>
            <source>Remember the credit at power failure</source>
            <translation>Запомняне на кредита при отпадане на захранването</translation>
        </message>
        <message>
            <source>Coin validator channel</source>
            <translation>Канал на монетника</translation>
        </message>
        <message>
            <source>Min pulse period [ms]</source>
            <translation>Минимален период на импулса [ms]</translation>
        </message>
        <message>
            <source>Max pulse period [ms]</source>
            <translation>Максимален период на импулса [ms]</translation>
        </message>
        <message>
            <source>Coin value [cents]</source>
            <translation>Стойност на монетата [стотинки]</translation>
        </message>
        <message>
            <source>Mode individual time [sec]</source>
            <translation>Индивидуално време на режима [s]</translation>
        </message>
        <message>
            <source>Button input</source>
            <translation>Вход на бутона</translation>
        </message>
        <message>
            <source>Relays to keep unchanged</source>
            <translation>Релета без промяна</translation>
        </message>
        <message>
            <source>Relays to turn on</source>
            <translation>Релета за включване</translation>
        </message>
        <message>
            <source>Operator view line %1</source>
            <translation>Ред %1 от изгледа на оператора</translation>
        </message>
        <message>
            <source>Out of order view line %1</source>
            <translation>Ред %1 от изгледа „Не работи“</translation>
        </message>
        <message>
            <source>Idle view line %1</source>
            <translation>Ред %1 от изгледа в покой</translation>
        </message>
        <message>
            <source>Relays state</source>
            <translation>Състояние на релетата</translation>
        </message>
        <message>
            <source>Name</source>
            <translation>Име</translation>
        </message>
        <message>
            <source>Active view color 3</source>
            <translation>Цвят 3 на активния изглед</translation>
        </message>
        <message>
            <source>Active view color 4</source>
            <translation>Цвят 4 на активния изглед</translation>
        </message>
        <message>
            <source>After timeout A [sec]</source>
            <translation>След време A [s]</translation>
        </message>
        <message>
            <source>Toggle relays (time A)</source>
            <translation>Превключвани релета (време A)</translation>
        </message>
        <message>
            <source>After timeout B [sec]</source>
            <translation>След време B [s]</translation>
        </message>
        <message>
            <source>Toggle relays (time B)</source>
            <translation>Превключвани релета (време B)</translation>
        </message>
        <message>
            <source>Coin pulse jitter [ms]</source>
            <translation>Филтър на импулсите от монетника [ms]</translation>
        </message>
        <message>
            <source>Coin pulse timeout [ms]</source>
            <translation>Край на поредицата от импулси [ms]</translation>
        </message>
        <message>
            <source>Coin channel inhibit</source>
            <translation>Забранени канали на монетника</translation>
        </message>
        <message>
            <source>Button jitter [ms]</source>
            <translation>Филтър на бутоните [ms]</translation>
        </message>
        <message>
            <source>Button signal invert</source>
            <translation>Инвертиране на бутоните</translation>
        </message>
        <message>
            <source>Relay signal invert</source>
            <translation>Инвертиране на релетата</translation>
        </message>
        <message>
            <source>Relay initial state</source>
            <translation>Начално състояние на релетата</translation>
        </message>
        <message>
            <source>Relay active time mask</source>
            <translation>Релета с активно време</translation>
        </message>
        <message>
            <source>Operator mode button input</source>
            <translation>Бутон за режим на оператора</translation>
        </message>
        <message>
            <source>Credit change display timeout [ms]</source>
            <translation>Показване на промяната в кредита [ms]</translation>
        </message>
        <message>
            <source>Relay transaction delay [ms]</source>
            <translation>Закъснение при смяна на релетата [ms]</translation>
        </message>
        <message>
            <source>Operator view background</source>
            <translation>Фон на изгледа на оператора</translation>
        </message>
        <message>
            <source>Out of order view background</source>
            <translation>Фон на изгледа „Не работи“</translation>
        </message>
        <message>
            <source>Idle view background</source>
            <translation>Фон на изгледа в покой</translation>
        </message>
        <message>
            <source>Coins view background</source>
            <translation>Фон на изгледа на монетите</translation>
        </message>
        <message>
            <source>Coins view text</source>
            <translation>Текст в изгледа на монетите</translation>
        </message>
        <message>
            <source>Coins view new coins</source>
            <translation>Нови монети в изгледа на монетите</translation>
        </message>
        <message>
            <source>Active view background</source>
            <translation>Фон на активния изглед</translation>
        </message>
        <message>
            <source>Active view color 1</source>
            <translation>Цвят 1 на активния изглед</translation>
        </message>
        <message>
            <source>Active view color 2</source>
            <translation>Цвят 2 на активния изглед</translation>
        </message>
        <message>
            <source>Active view timer</source>
            <translation>Таймер в активния изглед</translation>
        </message>
        <message>
            <source>Active view mode</source>
            <translation>Режим в активния изглед</translation>
        </message>
        <message>
            <source>Active view transaction progress</source>
            <translation>Прогрес на смяната в активния изглед</translation>
        </message>
        <message>
            <source>Minimum start credit [cents]</source>
            <translation>Минимален начален кредит [стотинки]</translation>
        </message>
        <message>
            <source>Wait for start credit timeout [s]</source>
            <translation>Изчакване на началния кредит [s]</translation>
        </message>
        <message>
            <source>Reset progress</source>
            <translation>Прогрес на нулирането</translation>
        </message>
        <message>
            <source>Reset text</source>
            <translation>Текст при нулиране</translation>
        </message>
        <message>
            <source>Pipe discharge relay</source>
            <translation>Реле за източване на тръбите</translation>
        </message>
        <message>
            <source>Discharge timeout after last activity [sec]</source>
            <translation>Източване след последна употреба [s]</translation>
        </message>
        <message>
            <source>Discharge active period [ms]</source>
            <translation>Продължителност на източването [ms]</translation>
        </message>
        <message>
            <source>Active view pause timeout</source>
            <translation>Пауза в активния изглед</translation>
        </message>
        <message>
            <source>Credit reset timeout in pause [sec]</source>
            <translation>Нулиране на кредита в пауза [s]</translation>
        </message>
        <message>
            <source>Coins view customization</source>
            <translation>Настройки на изгледа на монетите</translation>
        </message>
        <message>
            <source>Active view customization</source>
            <translation>Настройки на активния изглед</translation>
        </message>
        <message>
            <source>Coin default time [sec]</source>
            <translation>Време по подразбиране за монета [s]</translation>
        </message>
    </context>
    <context>
        <name>DevVqControler2_0</name>
        <message>
            <source>vqControler ccTalk</source>
            <translation>vqControler ccTalk</translation>
        </message>
        <message>
            <source>Parameter %1</source>
            <translation>Параметър %1</translation>
        </message>
        <message>
            <source>Coin validator ccTalk</source>
            <translation>Монетник ccTalk</translation>
        </message>
        <message>
            <source>Coin validator Parallel</source>
            <translation>Паралелен монетник</translation>
        </message>
        <message>
            <source>Buttons and Relays</source>
            <translation>Бутони и релета</translation>
        </message>
        <message>
            <source>Programs</source>
            <translation>Програми</translation>
        </message>
        <message>
            <source>Fiscal signals</source>
            <translation>Фискални сигнали</translation>
        </message>
        <message>
            <source>Operator view</source>
            <translation>Изглед на оператора</translation>
        </message>
        <message>
            <source>OPERATOR</source>
            <translation>ОПЕРАТОР</translation>
        </message>
        <message>
            <source>Out of order view</source>
            <translation>Изглед „Не работи“</translation>
        </message>
        <message>
            <source>OUT OF ORDER</source>
            <translation>НЕ РАБОТИ</translation>
        </message>
        <message>
            <source>Idle view %1</source>
            <translation>Изглед в покой %1</translation>
        </message>
        <message>
            <source>Coins view</source>
            <translation>Изглед на монетите</translation>
        </message>
        <message>
            <source>Active view</source>
            <translation>Активен изглед</translation>
        </message>
        <message>
            <source>WiFi connection</source>
            <translation>WiFi връзка</translation>
        </message>
        <message>
            <source>Load coin nominals from device</source>
            <translation>Зареждане на номиналите на монетите от монетника</translation>
        </message>
        <message>
            <source>Coin code %1</source>
            <translation>Монета %1</translation>
        </message>
        <message>
            <source>Name</source>
            <translation>Име</translation>
        </message>
        <message>
            <source>Time</source>
            <translation>Време</translation>
        </message>
        <message>
            <source>Buttons</source>
            <translation>Бутони</translation>
        </message>
        <message>
            <source>Relays</source>
            <translation>Релета</translation>
        </message>
        <message>
            <source>Inverter 1</source>
            <translation>Инвертор 1</translation>
        </message>
        <message>
            <source>Inverter 2</source>
            <translation>Инвертор 2</translation>
        </message>
        <message>
            <source>Delay A</source>
            <translation>Закъснение A</translation>
        </message>
        <message>
            <source>Change relays A</source>
            <translation>Смяна на релетата A</translation>
        </message>
        <message>
            <source>Inverter 1 A</source>
            <translation>Инвертор 1 A</translation>
        </message>
        <message>
            <source>Inverter 2 A</source>
            <translation>Инвертор 2 A</translation>
        </message>
        <message>
            <source>Delay B</source>
            <translation>Закъснение B</translation>
        </message>
        <message>
            <source>Change relays B</source>
            <translation>Смяна на релетата B</translation>
        </message>
        <message>
            <source>Inverter 1 B</source>
            <translation>Инвертор 1 B</translation>
        </message>
        <message>
            <source>Inverter 2 B</source>
            <translation>Инвертор 2 B</translation>
        </message>
        <message>
            <source>Colors</source>
            <translation>Цветове</translation>
        </message>
        <message>
            <source>INSERT COIN</source>
            <translation>ПОСТАВЕТЕ МОНЕТА</translation>
        </message>
        <message>
            <source>Show Credit</source>
            <translation>Показване на кредита</translation>
        </message>
        <message>
            <source>Show Time</source>
            <translation>Показване на времето</translation>
        </message>
        <message>
            <source>Remember the credit at power failure</source>
            <translation>Запомняне на кредита при отпадане на захранването</translation>
        </message>
        <message>
            <source>Charge cards on scan</source>
            <translation>Зареждане на карти при сканиране</translation>
        </message>
        <message>
            <source>Relays to switch on together with the Inverter %1</source>
            <translation>Релета, включвани заедно с инвертор %1</translation>
        </message>
        <message>
            <source>Delay the relays turn off after the Inverter %1 switch off [ms]</source>
            <translation>Закъснение на изключването на релетата след изключване на инвертор %1 [ms]</translation>
        </message>
        <message>
            <source>Inverter %1 (time A)</source>
            <translation>Инвертор %1 (време A)</translation>
        </message>
        <message>
            <source>Inverter %1 (time B)</source>
            <translation>Инвертор %1 (време B)</translation>
        </message>
        <message>
            <source>Inverter %1</source>
            <translation>Инвертор %1</translation>
        </message>
        <message>
            <source>Toggle relays (time A) - extra boards</source>
            <translation>Превключвани релета (време A) - допълнителни платки</translation>
        </message>
        <message>
            <source>Toggle relays (time B) - extra boards</source>
            <translation>Превключвани релета (време B) - допълнителни платки</translation>
        </message>
        <message>
            <source>Relays to keep unchanged - extra boards</source>
            <translation>Релета без промяна - допълнителни платки</translation>
        </message>
        <message>
            <source>Relays to turn on - extra boards</source>
            <translation>Релета за включване - допълнителни платки</translation>
        </message>
        <message>
            <source>Active view color 3</source>
            <translation>Цвят 3 на активния изглед</translation>
        </message>
        <message>
            <source>Active view color 4</source>
            <translation>Цвят 4 на активния изглед</translation>
        </message>
        <message>
            <source>Individual time [sec]</source>
            <translation>Индивидуално време [s]</translation>
        </message>
        <message>
            <source>After timeout A [sec]</source>
            <translation>След време A [s]</translation>
        </message>
        <message>
            <source>Toggle relays (time A)</source>
            <translation>Превключвани релета (време A)</translation>
        </message>
        <message>
            <source>After timeout B [sec]</source>
            <translation>След време B [s]</translation>
        </message>
        <message>
            <source>Toggle relays (time B)</source>
            <translation>Превключвани релета (време B)</translation>
        </message>
        <message>
            <source>Relays to keep unchanged</source>
            <translation>Релета без промяна</translation>
        </message>
        <message>
            <source>Relays to turn on</source>
            <translation>Релета за включване</translation>
        </message>
        <message>
            <source>Button input</source>
            <translation>Вход на бутона</translation>
        </message>
        <message>
            <source>Coin validator channel</source>
            <translation>Канал на монетника</translation>
        </message>
        <message>
            <source>Min pulse period [ms]</source>
            <translation>Минимален период на импулса [ms]</translation>
        </message>
        <message>
            <source>Max pulse period [ms]</source>
            <translation>Максимален период на импулса [ms]</translation>
        </message>
        <message>
            <source>Coin value [cents]</source>
            <translation>Стойност на монетата [стотинки]</translation>
        </message>
        <message>
            <source>Coin %1 value [cents]</source>
            <translation>Стойност на монета %1 [стотинки]</translation>
        </message>
        <message>
            <source>Operator view line %1</source>
            <translation>Ред %1 от изгледа на оператора</translation>
        </message>
        <message>
            <source>Out of order view line %1</source>
            <translation>Ред %1 от изгледа „Не работи“</translation>
        </message>
        <message>
            <source>View timeout [sec]</source>
            <translation>Време на изгледа [s]</translation>
        </message>
        <message>
            <source>Idle view background</source>
            <translation>Фон на изгледа в покой</translation>
        </message>
        <message>
            <source>Idle view line %1</source>
            <translation>Ред %1 от изгледа в покой</translation>
        </message>
        <message>
            <source>Popup messages timout [sec]</source>
            <translation>Време на изскачащите съобщения [s]</translation>
        </message>
        <message>
            <source>Auto pause for long running program [sec]</source>
            <translation>Автоматична пауза при дълго работеща програма [s]</translation>
        </message>
        <message>
            <source>Reset text</source>
            <translation>Текст при нулиране</translation>
        </message>
        <message>
            <source>Reset progress</source>
            <translation>Прогрес на нулирането</translation>
        </message>
        <message>
            <source>Wait for start credit timeout [s]</source>
            <translation>Изчакване на началния кредит [s]</translation>
        </message>
        <message>
            <source>Minimum start credit [cents]</source>
            <translation>Минимален начален кредит [стотинки]</translation>
        </message>
        <message>
            <source>Value [cents]</source>
            <translation>Стойност [стотинки]</translation>
        </message>
        <message>
            <source>Channel for fiscal pulses</source>
            <translation>Канал за фискалните импулси</translation>
        </message>
        <message>
            <source>SSID</source>
            <translation>SSID</translation>
        </message>
        <message>
            <source>Password</source>
            <translation>Парола</translation>
        </message>
        <message>
            <source>Write access key</source>
            <translation>Ключ за достъп за запис</translation>
        </message>
        <message>
            <source>Pipe discharge relay</source>
            <translation>Реле за източване на тръбите</translation>
        </message>
        <message>
            <source>Discharge timeout after last activity [sec]</source>
            <translation>Източване след последна употреба [s]</translation>
        </message>
        <message>
            <source>Discharge active period [ms]</source>
            <translation>Продължителност на източването [ms]</translation>
        </message>
        <message>
            <source>Credit reset timeout in pause [sec]</source>
            <translation>Нулиране на кредита в пауза [s]</translation>
        </message>
        <message>
            <source>Credit change display timeout [ms]</source>
            <translation>Показване на промяната в кредита [ms]</translation>
        </message>
        <message>
            <source>Relay transaction delay [ms]</source>
            <translation>Закъснение при смяна на релетата [ms]</translation>
        </message>
        <message>
            <source>Operator mode button input</source>
            <translation>Бутон за режим на оператора</translation>
        </message>
        <message>
            <source>Relay active time mask</source>
            <translation>Релета с активно време</translation>
        </message>
        <message>
            <source>Startup program</source>
            <translation>Начална програма</translation>
        </message>
        <message>
            <source>Relay signal invert</source>
            <translation>Инвертиране на релетата</translation>
        </message>
        <message>
            <source>Button signal invert</source>
            <translation>Инвертиране на бутоните</translation>
        </message>
        <message>
            <source>Button jitter [ms]</source>
            <translation>Филтър на бутоните [ms]</translation>
        </message>
        <message>
            <source>Coin channel inhibit</source>
            <translation>Забранени канали на монетника</translation>
        </message>
        <message>
            <source>Options</source>
            <translation>Настройки</translation>
        </message>
        <message>
            <source>Operator view background</source>
            <translation>Фон на изгледа на оператора</translation>
        </message>
        <message>
            <source>Out of order view background</source>
            <translation>Фон на изгледа „Не работи“</translation>
        </message>
        <message>
            <source>Coins view background</source>
            <translation>Фон на изгледа на монетите</translation>
        </message>
        <message>
            <source>Coins view text</source>
            <translation>Текст в изгледа на монетите</translation>
        </message>
        <message>
            <source>Coins view new coins</source>
            <translation>Нови монети в изгледа на монетите</translation>
        </message>
        <message>
            <source>Coins view customization</source>
            <translation>Настройки на изгледа на монетите</translation>
        </message>
        <message>
            <source>Active view customization</source>
            <translation>Настройки на активния изглед</translation>
        </message>
        <message>
            <source>Active view background</source>
            <translation>Фон на активния изглед</translation>
        </message>
        <message>
            <source>Active view color 1</source>
            <translation>Цвят 1 на активния изглед</translation>
        </message>
        <message>
            <source>Active view color 2</source>
            <translation>Цвят 2 на активния изглед</translation>
        </message>
        <message>
            <source>Active view timer</source>
            <translation>Таймер в активния изглед</translation>
        </message>
        <message>
            <source>Active view mode</source>
            <translation>Режим в активния изглед</translation>
        </message>
        <message>
            <source>Active view transaction progress</source>
            <translation>Прогрес на смяната в активния изглед</translation>
        </message>
        <message>
            <source>Active view pause timeout</source>
            <translation>Пауза в активния изглед</translation>
        </message>
        <message>
            <source>Coin default time [sec]</source>
            <translation>Време по подразбиране за монета [s]</translation>
        </message>
    </context>
    <context>
        <name>DevVqControler3_0</name>
        <message>
            <source>vqControler Totalizer</source>
            <translation>vqControler Totalizer</translation>
        </message>
        <message>
            <source>Parameter %1</source>
            <translation>Параметър %1</translation>
        </message>
        <message>
            <source>Coin validator</source>
            <translation>Монетник</translation>
        </message>
        <message>
            <source>Buttons and Programs</source>
            <translation>Бутони и програми</translation>
        </message>
        <message>
            <source>Costs</source>
            <translation>Цени</translation>
        </message>
        <message>
            <source>Fiscal signals</source>
            <translation>Фискални сигнали</translation>
        </message>
        <message>
            <source>Operator view</source>
            <translation>Изглед на оператора</translation>
        </message>
        <message>
            <source>Out of order view</source>
            <translation>Изглед „Не работи“</translation>
        </message>
        <message>
            <source>Idle view %1</source>
            <translation>Изглед в покой %1</translation>
        </message>
        <message>
            <source>Credit view</source>
            <translation>Изглед на кредита</translation>
        </message>
        <message>
            <source>Timer view</source>
            <translation>Изглед на таймера</translation>
        </message>
        <message>
            <source>WiFi connection</source>
            <translation>WiFi връзка</translation>
        </message>
        <message>
            <source>Coin code %1</source>
            <translation>Монета %1</translation>
        </message>
        <message>
            <source>Button code %1</source>
            <translation>Бутон %1</translation>
        </message>
        <message>
            <source>OPERATOR</source>
            <translation>ОПЕРАТОР</translation>
        </message>
        <message>
            <source>OUT OF ORDER</source>
            <translation>НЕ РАБОТИ</translation>
        </message>
        <message>
            <source>INSERT COIN</source>
            <translation>ПОСТАВЕТЕ МОНЕТА</translation>
        </message>
        <message>
            <source>Washing</source>
            <translation>Пране</translation>
        </message>
        <message>
            <source>Load coin nominals from device</source>
            <translation>Зареждане на номиналите на монетите от монетника</translation>
        </message>
        <message>
            <source>Clear credit after wait time</source>
            <translation>Нулиране на кредита след времето за изчакване</translation>
        </message>
        <message>
            <source>Clear credit after program execute</source>
            <translation>Нулиране на кредита след изпълнение на програма</translation>
        </message>
        <message>
            <source>Allow coins in idle</source>
            <translation>Разрешаване на монетите в покой</translation>
        </message>
        <message>
            <source>Allow buttons in idle</source>
            <translation>Разрешаване на бутоните в покой</translation>
        </message>
        <message>
            <source>Select program without enough credit</source>
            <translation>Избор на програма без достатъчен кредит</translation>
        </message>
        <message>
            <source>POS activated after program selection</source>
            <translation>ПОС терминалът се включва след избор на програма</translation>
        </message>
        <message>
            <source>Program counters are ressetable</source>
            <translation>Броячите на програмите могат да се нулират</translation>
        </message>
        <message>
            <source>Autostart the first program</source>
            <translation>Автоматично стартиране на първата програма</translation>
        </message>
        <message>
            <source>Alternative currency</source>
            <translation>Алтернативна валута</translation>
        </message>
        <message>
            <source>under</source>
            <translation>под</translation>
        </message>
        <message>
            <source>over</source>
            <translation>над</translation>
        </message>
        <message>
            <source>Name</source>
            <translation>Име</translation>
        </message>
        <message>
            <source>Cost for wahing time %1 %2 minutes [cents]</source>
            <translation>Цена за време на пране %1 %2 минути [стотинки]</translation>
        </message>
        <message>
            <source>Price</source>
            <translation>Цена</translation>
        </message>
        <message>
            <source>Cost for drying time %1 %2 minutes [cents]</source>
            <translation>Цена за време на сушене %1 %2 минути [стотинки]</translation>
        </message>
        <message>
            <source>Time [sec]</source>
            <translation>Време [s]</translation>
        </message>
        <message>
            <source>Relays to turn on</source>
            <translation>Релета за включване</translation>
        </message>
        <message>
            <source>Button input</source>
            <translation>Вход на бутона</translation>
        </message>
        <message>
            <source>Coin %1 value [cents]</source>
            <translation>Стойност на монета %1 [стотинки]</translation>
        </message>
        <message>
            <source>Operator view line %1</source>
            <translation>Ред %1 от изгледа на оператора</translation>
        </message>
        <message>
            <source>Out of order view line %1</source>
            <translation>Ред %1 от изгледа „Не работи“</translation>
        </message>
        <message>
            <source>View timeout [sec]</source>
            <translation>Време на изгледа [s]</translation>
        </message>
        <message>
            <source>Idle view background</source>
            <translation>Фон на изгледа в покой</translation>
        </message>
        <message>
            <source>Idle view line %1</source>
            <translation>Ред %1 от изгледа в покой</translation>
        </message>
        <message>
            <source>Timer view line %1</source>
            <translation>Ред %1 от изгледа на таймера</translation>
        </message>
        <message>
            <source>Value [cents]</source>
            <translation>Стойност [стотинки]</translation>
        </message>
        <message>
            <source>Channel for fiscal pulses</source>
            <translation>Канал за фискалните импулси</translation>
        </message>
        <message>
            <source>SSID</source>
            <translation>SSID</translation>
        </message>
        <message>
            <source>Password</source>
            <translation>Парола</translation>
        </message>
        <message>
            <source>Write access key</source>
            <translation>Ключ за достъп за запис</translation>
        </message>
        <message>
            <source>Server URL</source>
            <translation>Адрес на сървъра</translation>
        </message>
        <message>
            <source>Message display time [sec]</source>
            <translation>Време за показване на съобщенията [s]</translation>
        </message>
        <message>
            <source>Credit flags</source>
            <translation>Настройки на кредита</translation>
        </message>
        <message>
            <source>Timeout for loading the required credit</source>
            <translation>Време за зареждане на необходимия кредит</translation>
        </message>
        <message>
            <source>Timeout to reset selection [sec]</source>
            <translation>Време до нулиране на избора [s]</translation>
        </message>
        <message>
            <source>Relay pulse duration [ms]</source>
            <translation>Продължителност на импулса на релето [ms]</translation>
        </message>
        <message>
            <source>Operator mode button input</source>
            <translation>Бутон за режим на оператора</translation>
        </message>
        <message>
            <source>Relay signal invert</source>
            <translation>Инвертиране на релетата</translation>
        </message>
        <message>
            <source>Button signal invert</source>
            <translation>Инвертиране на бутоните</translation>
        </message>
        <message>
            <source>Button jitter [ms]</source>
            <translation>Филтър на бутоните [ms]</translation>
        </message>
        <message>
            <source>Coin channel inhibit</source>
            <translation>Забранени канали на монетника</translation>
        </message>
        <message>
            <source>Options</source>
            <translation>Настройки</translation>
        </message>
        <message>
            <source>Operator view background</source>
            <translation>Фон на изгледа на оператора</translation>
        </message>
        <message>
            <source>Out of order view background</source>
            <translation>Фон на изгледа „Не работи“</translation>
        </message>
        <message>
            <source>Text color</source>
            <translation>Цвят на текста</translation>
        </message>
        <message>
            <source>Coins view background</source>
            <translation>Фон на изгледа на монетите</translation>
        </message>
        <message>
            <source>Required text</source>
            <translation>Текст на необходимата сума</translation>
        </message>
        <message>
            <source>Available text</source>
            <translation>Текст на наличната сума</translation>
        </message>
        <message>
            <source>Progress bar</source>
            <translation>Лента за напредъка</translation>
        </message>
        <message>
            <source>Remaining time</source>
            <translation>Оставащо време</translation>
        </message>
        <message>
            <source>Timer view background</source>
            <translation>Фон на изгледа на таймера</translation>
        </message>
        <message>
            <source>Timer</source>
            <translation>Таймер</translation>
        </message>
        <message>
            <source>Program</source>
            <translation>Програма</translation>
        </message>
        <message>
            <source>Default price [cents]</source>
            <translation>Цена по подразбиране [стотинки]</translation>
        </message>
    </context>
    <context>
        <name>DevVqControlerRobo1_0</name>
        <message>
            <source>vqControler - Robo</source>
            <translation>vqControler - Robo</translation>
        </message>
        <message>
            <source>Parameter %1</source>
            <translation>Параметър %1</translation>
        </message>
        <message>
            <source>Coin validator</source>
            <translation>Монетник</translation>
        </message>
        <message>
            <source>Banknote validator</source>
            <translation>Банкнотен валидатор</translation>
        </message>
        <message>
            <source>Hoppers</source>
            <translation>Хопери</translation>
        </message>
        <message>
            <source>Programs, Buttons and Relays</source>
            <translation>Програми, бутони и релета</translation>
        </message>
        <message>
            <source>Timeout delays</source>
            <translation>Времена за изчакване</translation>
        </message>
        <message>
            <source>Fiscal signals</source>
            <translation>Фискални сигнали</translation>
        </message>
        <message>
            <source>Statup view</source>
            <translation>Начален изглед</translation>
        </message>
        <message>
            <source>Out of order view</source>
            <translation>Изглед „Не работи“</translation>
        </message>
        <message>
            <source>Limited function view</source>
            <translation>Изглед „Ограничена работа“</translation>
        </message>
        <message>
            <source>Idle view %1</source>
            <translation>Изглед в покой %1</translation>
        </message>
        <message>
            <source>Credit view</source>
            <translation>Изглед на кредита</translation>
        </message>
        <message>
            <source>Prepare view</source>
            <translation>Изглед за подготовка</translation>
        </message>
        <message>
            <source>Wash view</source>
            <translation>Изглед на измиването</translation>
        </message>
        <message>
            <source>Card view</source>
            <translation>Изглед на картата</translation>
        </message>
        <message>
            <source>OUT OF ORDER</source>
            <translation>НЕ РАБОТИ</translation>
        </message>
        <message>
            <source>LIMITED FUNCTIONALITY</source>
            <translation>ОГРАНИЧЕНА РАБОТА</translation>
        </message>
        <message>
            <source>CHOOSE PROGRAM</source>
            <translation>ИЗБЕРЕТЕ ПРОГРАМА</translation>
        </message>
        <message>
            <source>PREPARE</source>
            <translation>ПОДГОТОВКА</translation>
        </message>
        <message>
            <source>Washing</source>
            <translation>Измиване</translation>
        </message>
        <message>
            <source>Load coin nominals from device</source>
            <translation>Зареждане на номиналите на монетите от монетника</translation>
        </message>
        <message>
            <source>Load note nominals from device</source>
            <translation>Зареждане на номиналите на банкнотите от валидатора</translation>
        </message>
        <message>
            <source>Coin code %1</source>
            <translation>Монета %1</translation>
        </message>
        <message>
            <source>Banknote code %1</source>
            <translation>Банкнота %1</translation>
        </message>
        <message>
            <source>Program %1</source>
            <translation>Програма %1</translation>
        </message>
        <message>
            <source>Relays while active</source>
            <translation>Релета, включени по време на програмата</translation>
        </message>
        <message>
            <source>Duration [sec]</source>
            <translation>Продължителност [s]</translation>
        </message>
        <message>
            <source>Name</source>
            <translation>Име</translation>
        </message>
        <message>
            <source>Cost [cents]</source>
            <translation>Цена [стотинки]</translation>
        </message>
        <message>
            <source>Relays to pulse</source>
            <translation>Релета за импулс</translation>
        </message>
        <message>
            <source>Banknote %1 value [cents]</source>
            <translation>Стойност на банкнота %1 [стотинки]</translation>
        </message>
        <message>
            <source>Coin %1 value [cents]</source>
            <translation>Стойност на монета %1 [стотинки]</translation>
        </message>
        <message>
            <source>Wash view line %1</source>
            <translation>Ред %1 от изгледа на измиването</translation>
        </message>
        <message>
            <source>Prepare view line %1</source>
            <translation>Ред %1 от изгледа за подготовка</translation>
        </message>
        <message>
            <source>Out of order view line %1</source>
            <translation>Ред %1 от изгледа „Не работи“</translation>
        </message>
        <message>
            <source>Limited view line %1</source>
            <translation>Ред %1 от изгледа „Ограничена работа“</translation>
        </message>
        <message>
            <source>No change line %1</source>
            <translation>Ред %1 при липса на ресто</translation>
        </message>
        <message>
            <source>Valid change line %1</source>
            <translation>Ред %1 при наличие на ресто</translation>
        </message>
        <message>
            <source>No banknote line %1</source>
            <translation>Ред %1 при спрян прием на банкноти</translation>
        </message>
        <message>
            <source>Valid banknote line %1</source>
            <translation>Ред %1 при приемане на банкноти</translation>
        </message>
        <message>
            <source>No coin line %1</source>
            <translation>Ред %1 при спрян прием на монети</translation>
        </message>
        <message>
            <source>Valid coin line %1</source>
            <translation>Ред %1 при приемане на монети</translation>
        </message>
        <message>
            <source>Idle view line %1</source>
            <translation>Ред %1 от изгледа в покой</translation>
        </message>
        <message>
            <source>Idle view background</source>
            <translation>Фон на изгледа в покой</translation>
        </message>
        <message>
            <source>View timeout [sec]</source>
            <translation>Време на изгледа [s]</translation>
        </message>
        <message>
            <source>Value [cents]</source>
            <translation>Стойност [стотинки]</translation>
        </message>
        <message>
            <source>Channel for fiscal pulses</source>
            <translation>Канал за фискалните импулси</translation>
        </message>
        <message>
            <source>SSID</source>
            <translation>SSID</translation>
        </message>
        <message>
            <source>Password</source>
            <translation>Парола</translation>
        </message>
        <message>
            <source>Write access key</source>
            <translation>Ключ за достъп за запис</translation>
        </message>
        <message>
            <source>Server URL</source>
            <translation>Адрес на сървъра</translation>
        </message>
        <message>
            <source>Timeout for machine in use message [sec]</source>
            <translation>Съобщение „Машината е заета“ [s]</translation>
        </message>
        <message>
            <source>Prepare to enter timeout [sec]</source>
            <translation>Време за подготовка за влизане [s]</translation>
        </message>
        <message>
            <source>Timeout to reset button selection [sec]</source>
            <translation>Нулиране на избора с бутоните след [s]</translation>
        </message>
        <message>
            <source>Relay signal invert</source>
            <translation>Инвертиране на релетата</translation>
        </message>
        <message>
            <source>Button signal invert</source>
            <translation>Инвертиране на бутоните</translation>
        </message>
        <message>
            <source>Button jitter [ms]</source>
            <translation>Филтър на бутоните [ms]</translation>
        </message>
        <message>
            <source>Remaining change at low level</source>
            <translation>Оставащо ресто при ниско ниво</translation>
        </message>
        <message>
            <source>Change coin value [cents]</source>
            <translation>Стойност на монетата за ресто [стотинки]</translation>
        </message>
        <message>
            <source>Banknote channel inhibit</source>
            <translation>Забранени канали на валидатора</translation>
        </message>
        <message>
            <source>Options</source>
            <translation>Настройки</translation>
        </message>
        <message>
            <source>Coin channel inhibit</source>
            <translation>Забранени канали на монетника</translation>
        </message>
        <message>
            <source>Card view hide timeout</source>
            <translation>Време за скриване на изгледа на картата</translation>
        </message>
        <message>
            <source>Card view text</source>
            <translation>Текст в изгледа на картата</translation>
        </message>
        <message>
            <source>Card view background</source>
            <translation>Фон на изгледа на картата</translation>
        </message>
        <message>
            <source>Timer color</source>
            <translation>Цвят на таймера</translation>
        </message>
        <message>
            <source>Wash view background</source>
            <translation>Фон на изгледа на измиването</translation>
        </message>
        <message>
            <source>Prepare view background</source>
            <translation>Фон на изгледа за подготовка</translation>
        </message>
        <message>
            <source>Required text</source>
            <translation>Текст на необходимата сума</translation>
        </message>
        <message>
            <source>Available text</source>
            <translation>Текст на наличната сума</translation>
        </message>
        <message>
            <source>Text color</source>
            <translation>Цвят на текста</translation>
        </message>
        <message>
            <source>Credit view background</source>
            <translation>Фон на изгледа на кредита</translation>
        </message>
        <message>
            <source>Out of order view background</source>
            <translation>Фон на изгледа „Не работи“</translation>
        </message>
        <message>
            <source>Limited view background</source>
            <translation>Фон на изгледа „Ограничена работа“</translation>
        </message>
        <message>
            <source>Startup fail</source>
            <translation>Неуспешна проверка при стартиране</translation>
        </message>
        <message>
            <source>Startup pass</source>
            <translation>Успешна проверка при стартиране</translation>
        </message>
        <message>
            <source>Startup text</source>
            <translation>Текст при стартиране</translation>
        </message>
        <message>
            <source>Startup progress</source>
            <translation>Прогрес при стартиране</translation>
        </message>
        <message>
            <source>Startup background</source>
            <translation>Фон на началния изглед</translation>
        </message>
    </context>
    <context>
        <name>DevVqExchange1_0</name>
        <message>
            <source>vqExchange</source>
            <translation>vqExchange</translation>
        </message>
        <message>
            <source>Parameter %1</source>
            <translation>Параметър %1</translation>
        </message>
        <message>
            <source>Coin validator</source>
            <translation>Монетник</translation>
        </message>
        <message>
            <source>Banknote validator</source>
            <translation>Банкнотен валидатор</translation>
        </message>
        <message>
            <source>Hoppers</source>
            <translation>Хопери</translation>
        </message>
        <message>
            <source>Fiscal signals</source>
            <translation>Фискални сигнали</translation>
        </message>
        <message>
            <source>Buttons</source>
            <translation>Бутони</translation>
        </message>
        <message>
            <source>Statup view</source>
            <translation>Начален изглед</translation>
        </message>
        <message>
            <source>Out of order view</source>
            <translation>Изглед „Не работи“</translation>
        </message>
        <message>
            <source>Limited function view</source>
            <translation>Изглед „Ограничена работа“</translation>
        </message>
        <message>
            <source>Idle view %1</source>
            <translation>Изглед в покой %1</translation>
        </message>
        <message>
            <source>Credit view</source>
            <translation>Изглед на кредита</translation>
        </message>
        <message>
            <source>OUT OF ORDER</source>
            <translation>НЕ РАБОТИ</translation>
        </message>
        <message>
            <source>LIMITED FUNCTIONALITY</source>
            <translation>ОГРАНИЧЕНА РАБОТА</translation>
        </message>
        <message>
            <source>READY</source>
            <translation>ГОТОВ</translation>
        </message>
        <message>
            <source>Load coin nominals from device</source>
            <translation>Зареждане на номиналите на монетите от монетника</translation>
        </message>
        <message>
            <source>Load note nominals from device</source>
            <translation>Зареждане на номиналите на банкнотите от валидатора</translation>
        </message>
        <message>
            <source>Note code is variable token cost value</source>
            <translation>Кодът на банкнотата е променлива цена на жетона</translation>
        </message>
        <message>
            <source>Coin code %1</source>
            <translation>Монета %1</translation>
        </message>
        <message>
            <source>Banknote code / Custom token cost %1</source>
            <translation>Банкнота / цена на жетона %1</translation>
        </message>
        <message>
            <source>Coin %1 value [cents]</source>
            <translation>Стойност на монета %1 [стотинки]</translation>
        </message>
        <message>
            <source>Banknote %1 value [cents]</source>
            <translation>Стойност на банкнота %1 [стотинки]</translation>
        </message>
        <message>
            <source>Out of order view line %1</source>
            <translation>Ред %1 от изгледа „Не работи“</translation>
        </message>
        <message>
            <source>Limited view line %1</source>
            <translation>Ред %1 от изгледа „Ограничена работа“</translation>
        </message>
        <message>
            <source>No change line %1</source>
            <translation>Ред %1 при липса на ресто</translation>
        </message>
        <message>
            <source>Valid change line %1</source>
            <translation>Ред %1 при наличие на ресто</translation>
        </message>
        <message>
            <source>No banknote line %1</source>
            <translation>Ред %1 при спрян прием на банкноти</translation>
        </message>
        <message>
            <source>Valid banknote line %1</source>
            <translation>Ред %1 при приемане на банкноти</translation>
        </message>
        <message>
            <source>No coin line %1</source>
            <translation>Ред %1 при спрян прием на монети</translation>
        </message>
        <message>
            <source>Valid coin line %1</source>
            <translation>Ред %1 при приемане на монети</translation>
        </message>
        <message>
            <source>View timeout [sec]</source>
            <translation>Време на изгледа [s]</translation>
        </message>
        <message>
            <source>Idle view background</source>
            <translation>Фон на изгледа в покой</translation>
        </message>
        <message>
            <source>Idle view line %1</source>
            <translation>Ред %1 от изгледа в покой</translation>
        </message>
        <message>
            <source>Minimum float [banknotes]</source>
            <translation>Минимален запас [банкноти]</translation>
        </message>
        <message>
            <source>Maximum float [banknotes]</source>
            <translation>Максимален запас [банкноти]</translation>
        </message>
        <message>
            <source>Options</source>
            <translation>Настройки</translation>
        </message>
        <message>
            <source>Coin channel inhibit</source>
            <translation>Забранени канали на монетника</translation>
        </message>
        <message>
            <source>Max selected tokens</source>
            <translation>Максимален брой избрани жетони</translation>
        </message>
        <message>
            <source>Banknote channel inhibit</source>
            <translation>Забранени канали на валидатора</translation>
        </message>
        <message>
            <source>Token value [cents]</source>
            <translation>Стойност на жетона [стотинки]</translation>
        </message>
        <message>
            <source>Change coin value [cents]</source>
            <translation>Стойност на монетата за ресто [стотинки]</translation>
        </message>
        <message>
            <source>Remaining tokens at low level</source>
            <translation>Оставащи жетони при ниско ниво</translation>
        </message>
        <message>
            <source>Remaining change at low level</source>
            <translation>Оставащо ресто при ниско ниво</translation>
        </message>
        <message>
            <source>Button jitter [ms]</source>
            <translation>Филтър на бутоните [ms]</translation>
        </message>
        <message>
            <source>Button signal invert</source>
            <translation>Инвертиране на бутоните</translation>
        </message>
        <message>
            <source>Startup background</source>
            <translation>Фон на началния изглед</translation>
        </message>
        <message>
            <source>Startup progress</source>
            <translation>Прогрес при стартиране</translation>
        </message>
        <message>
            <source>Startup text</source>
            <translation>Текст при стартиране</translation>
        </message>
        <message>
            <source>Startup pass</source>
            <translation>Успешна проверка при стартиране</translation>
        </message>
        <message>
            <source>Startup fail</source>
            <translation>Неуспешна проверка при стартиране</translation>
        </message>
        <message>
            <source>Out of order view background</source>
            <translation>Фон на изгледа „Не работи“</translation>
        </message>
        <message>
            <source>Limited view background</source>
            <translation>Фон на изгледа „Ограничена работа“</translation>
        </message>
        <message>
            <source>Credit view background</source>
            <translation>Фон на изгледа на кредита</translation>
        </message>
        <message>
            <source>Credit text</source>
            <translation>Текст на кредита</translation>
        </message>
        <message>
            <source>Token text</source>
            <translation>Текст на жетоните</translation>
        </message>
        <message>
            <source>Change text</source>
            <translation>Текст на рестото</translation>
        </message>
        <message>
            <source>Token/Return load balancing [%]</source>
            <translation>Разпределение жетони/ресто [%]</translation>
        </message>
        <message>
            <source>Maximum banknote value [cents]</source>
            <translation>Максимална стойност на банкнота [стотинки]</translation>
        </message>
        <message>
            <source>Multiplier to token / Credit per pulse</source>
            <translation>Множител за жетон / кредит на импулс</translation>
        </message>
        <message>
            <source>Channel for fiscal pulses</source>
            <translation>Канал за фискалните импулси</translation>
        </message>
        <message>
            <source>Timeout to reset button selection [sec]</source>
            <translation>Нулиране на избора с бутоните след [s]</translation>
        </message>
        <message>
            <source>Delay to start payout [sec]</source>
            <translation>Закъснение преди изплащане [s]</translation>
        </message>
    </context>
    <context>
        <name>DeviceCfg</name>
        <message>
            <source>No help for parameter %1</source>
            <translation>Липсва описание на параметър %1</translation>
        </message>
    </context>
    <context>
        <name>FileDialog</name>
        <message>
            <source>Open</source>
            <translation>Зареди</translation>
        </message>
        <message>
            <source>Save</source>
            <translation>Съхрани</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Отказ</translation>
        </message>
        <message>
            <source>File exist</source>
            <translation>Файлът съществува</translation>
        </message>
        <message>
            <source>File exist! Do you want to overwrite it?</source>
            <translation>Файлът съществува! Искате ли да се презапише?</translation>
        </message>
    </context>
    <context>
        <name>HelpDialog</name>
        <message>
            <source>Description</source>
            <translation>Описание</translation>
        </message>
        <message>
            <source>Back</source>
            <translation>Назад</translation>
        </message>
    </context>
    <context>
        <name>MainDialog</name>
        <message>
            <source>vqConfigurator</source>
            <translation>VQ Настройки</translation>
        </message>
        <message>
            <source>vqConfigurator version:%1.%2.%3&lt;br&gt;visit us at %4</source>
            <translation>VQ Настройки версия:%1.%2.%3&lt;br&gt;посетете ни на %4</translation>
        </message>
        <message>
            <source>Binary dump (*.bin)</source>
            <translation>Двоичен файл (*.bin)</translation>
        </message>
        <message>
            <source>Load configuration</source>
            <translation>Зареждане на настройка</translation>
        </message>
        <message>
            <source>Save configuration</source>
            <translation>Записване на настройка</translation>
        </message>
        <message>
            <source>Loading configuration %p%</source>
            <translation>Зареждане на настройките %p%</translation>
        </message>
        <message>
            <source>Update device %p%</source>
            <translation>Обновяване на настройките %p%</translation>
        </message>
        <message>
            <source>Update texts %p%</source>
            <translation>Обновяване на надписите %p%</translation>
        </message>
        <message>
            <source>Save</source>
            <translation>Съхрани</translation>
        </message>
        <message>
            <source>Save configuration to device memory?</source>
            <translation>Съхраняване на настройките в паметта на устройството?</translation>
        </message>
        <message>
            <source>USB:Ok</source>
            <translation>USB:Свързан</translation>
        </message>
        <message>
            <source>USB:Missing</source>
            <translation>USB:Липсва</translation>
        </message>
        <message>
            <source>Connection</source>
            <translation>Връзка</translation>
        </message>
        <message>
            <source>A device is already connected.</source>
            <translation>Вече е свързано устройство.</translation>
        </message>
        <message>
            <source>Read device</source>
            <translation>Прочети устройството</translation>
        </message>
        <message>
            <source>Read configuration</source>
            <translation>Прочитане на настройка</translation>
        </message>
        <message>
            <source>The configuration shown was changed since it was chosen, loaded or saved. Reading the connected device replaces it.
Read the device now?</source>
            <translation>Показаната настройка е променена, откакто е избрана, заредена или записана. Прочитането на свързаното устройство ще я замени.
Да се прочете ли устройството сега?</translation>
        </message>
        <message>
            <source>The device connected changed while the file was chosen, so nothing was loaded.</source>
            <translation>Свързаното устройство се смени, докато се избираше файлът, затова нищо не беше заредено.</translation>
        </message>
        <message>
            <source>The device connected changed while the file was chosen, so nothing was saved.</source>
            <translation>Свързаното устройство се смени, докато се избираше файлът, затова нищо не беше съхранено.</translation>
        </message>
        <message>
            <source>The device connected changed while the question was open, so the configuration was not stored on any device.</source>
            <translation>Свързаното устройство се смени, докато въпросът беше отворен, затова конфигурацията не беше записана в никое устройство.</translation>
        </message>
        <message>
            <source>The configuration held is incomplete: a file was refused or the read of a device broke off. Read the device or load a file first.</source>
            <translation>Заредената конфигурация е непълна: файл беше отхвърлен или четенето от устройството прекъсна. Първо прочетете устройството или заредете файл.</translation>
        </message>
    </context>
    <context>
        <name>ModelWindow</name>
        <message>
            <source>Device changed</source>
            <translation>Устройството е сменено</translation>
        </message>
        <message>
            <source>The device connected changed while this was open, so nothing was done.</source>
            <translation>Свързаното устройство се смени, докато това беше отворено, затова нищо не беше направено.</translation>
        </message>
    </context>
    <context>
        <name>ParBackground</name>
        <message>
            <source>Form</source>
            <translation>Форма</translation>
        </message>
        <message>
            <source>Color1</source>
            <translation>Цвят 1</translation>
        </message>
        <message>
            <source>Color2</source>
            <translation>Цвят 2</translation>
        </message>
        <message>
            <source>Solid</source>
            <translation>Плътен</translation>
        </message>
        <message>
            <source>Waves</source>
            <translation>Вълни</translation>
        </message>
        <message>
            <source>Timer</source>
            <translation>Таймер</translation>
        </message>
    </context>
    <context>
        <name>ParBgr</name>
        <message>
            <source>Form</source>
            <translation>Форма</translation>
        </message>
        <message>
            <source>Color1</source>
            <translation>Цвят 1</translation>
        </message>
        <message>
            <source>Color2</source>
            <translation>Цвят 2</translation>
        </message>
        <message>
            <source>Solid</source>
            <translation>Плътен</translation>
        </message>
        <message>
            <source>Waves</source>
            <translation>Вълни</translation>
        </message>
        <message>
            <source>Timer</source>
            <translation>Таймер</translation>
        </message>
    </context>
    <context>
        <name>ParBitmask</name>
        <message>
            <source>Form</source>
            <translation>Форма</translation>
        </message>
    </context>
    <context>
        <name>ParBitmaskButton</name>
        <message>
            <source>Select channels</source>
            <translation>Избор на канали</translation>
        </message>
        <message>
            <source>&lt;font color="#c00"&gt;Turn OFF&lt;/font&gt;, &lt;font color="#0c0"&gt;Turn ON&lt;/font&gt;, &lt;font color="#c80"&gt;Toggle&lt;/font&gt;, Do not change</source>
            <translation>&lt;font color="#c00"&gt;Изключи&lt;/font&gt;, &lt;font color="#0c0"&gt;Включи&lt;/font&gt;, &lt;font color="#c80"&gt;Превключи&lt;/font&gt;, Без промяна</translation>
        </message>
        <message>
            <source>Close</source>
            <translation>Затвори</translation>
        </message>
    </context>
    <context>
        <name>ParCol</name>
        <message>
            <source>Form</source>
            <translation>Форма</translation>
        </message>
    </context>
    <context>
        <name>ParColor2</name>
        <message>
            <source>Form</source>
            <translation>Форма</translation>
        </message>
    </context>
    <context>
        <name>ParInverter</name>
        <message>
            <source>Form</source>
            <translation>Форма</translation>
        </message>
        <message>
            <source>ON</source>
            <translation>ВКЛ</translation>
        </message>
        <message>
            <source>-</source>
            <translation>-</translation>
        </message>
        <message>
            <source>+</source>
            <translation>+</translation>
        </message>
    </context>
    <context>
        <name>ParInverterCell</name>
        <message>
            <source>Form</source>
            <translation>Форма</translation>
        </message>
        <message>
            <source>ON</source>
            <translation>ВКЛ</translation>
        </message>
    </context>
    <context>
        <name>ParM16</name>
        <message>
            <source>Form</source>
            <translation>Форма</translation>
        </message>
    </context>
    <context>
        <name>ParM32</name>
        <message>
            <source>Form</source>
            <translation>Форма</translation>
        </message>
        <message>
            <source>HEX</source>
            <translation>Шестнадесетично</translation>
        </message>
        <message>
            <source>DEC</source>
            <translation>Десетично</translation>
        </message>
    </context>
    <context>
        <name>ParSlider2</name>
        <message>
            <source>Form</source>
            <translation>Форма</translation>
        </message>
        <message>
            <source>-</source>
            <translation>-</translation>
        </message>
        <message>
            <source>+</source>
            <translation>+</translation>
        </message>
    </context>
    <context>
        <name>ParSlider2Cell</name>
        <message>
            <source>Form</source>
            <translation>Форма</translation>
        </message>
    </context>
    <context>
        <name>ParStr</name>
        <message>
            <source>Form</source>
            <translation>Форма</translation>
        </message>
    </context>
    <context>
        <name>ParText</name>
        <message>
            <source>Form</source>
            <translation>Форма</translation>
        </message>
        <message>
            <source>Vpos:</source>
            <translation>Позиция:</translation>
        </message>
        <message>
            <source>-</source>
            <translation>-</translation>
        </message>
        <message>
            <source>+</source>
            <translation>+</translation>
        </message>
        <message>
            <source>Size 1/16</source>
            <translation>Размер 1/16</translation>
        </message>
        <message>
            <source>Size 1/8</source>
            <translation>Размер 1/8</translation>
        </message>
        <message>
            <source>Size 1/4</source>
            <translation>Размер 1/4</translation>
        </message>
        <message>
            <source>Align left</source>
            <translation>Вляво</translation>
        </message>
        <message>
            <source>Align center</source>
            <translation>В центъра</translation>
        </message>
        <message>
            <source>Align right</source>
            <translation>Вдясно</translation>
        </message>
        <message>
            <source>Line %1</source>
            <translation>Ред %1</translation>
        </message>
    </context>
    <context>
        <name>ParU16</name>
        <message>
            <source>Form</source>
            <translation>Форма</translation>
        </message>
        <message>
            <source>-</source>
            <translation>-</translation>
        </message>
        <message>
            <source>+</source>
            <translation>+</translation>
        </message>
    </context>
    <context>
        <name>ParU16A16</name>
        <message>
            <source>Form</source>
            <translation>Форма</translation>
        </message>
    </context>
    <context>
        <name>ParViewText16</name>
        <message>
            <source>Form</source>
            <translation>Форма</translation>
        </message>
        <message>
            <source>Size 1/4</source>
            <translation>Размер 1/4</translation>
        </message>
        <message>
            <source>Size 1/8</source>
            <translation>Размер 1/8</translation>
        </message>
        <message>
            <source>Size 1/16</source>
            <translation>Размер 1/16</translation>
        </message>
        <message>
            <source>Align left</source>
            <translation>Вляво</translation>
        </message>
        <message>
            <source>Align center</source>
            <translation>В центъра</translation>
        </message>
        <message>
            <source>Align right</source>
            <translation>Вдясно</translation>
        </message>
        <message>
            <source>Line %1</source>
            <translation>Ред %1</translation>
        </message>
    </context>
    <context>
        <name>QObject</name>
        <message>
            <source>Load</source>
            <translation>Зареждане</translation>
        </message>
        <message>
            <source>Load failed</source>
            <translation>Неуспешно зареждане</translation>
        </message>
        <message>
            <source>Save</source>
            <translation>Запис</translation>
        </message>
        <message>
            <source>Save failed</source>
            <translation>Неуспешен запис</translation>
        </message>
        <message>
            <source>Invalid file format. Load is incomplete and current configuration corrupted.</source>
            <translation>Невалидно съдържание на файла. Зареждането е непълно и текущите настройки са повредени.</translation>
        </message>
        <message>
            <source>USB error! Load is incomplete and current configuration corrupted.</source>
            <translation>Грешка в USB. Зареждането е непълно и текущите настройки са повредени.</translation>
        </message>
        <message>
            <source>No space</source>
            <translation>Няма място</translation>
        </message>
        <message>
            <source>Text buffer overflow</source>
            <translation>Липсва място за текстовете</translation>
        </message>
    </context>
    <context>
        <name>QtColorPicker</name>
        <message>
            <source>Black</source>
            <translation>Черен</translation>
        </message>
        <message>
            <source>White</source>
            <translation>Бял</translation>
        </message>
        <message>
            <source>Red</source>
            <translation>Червен</translation>
        </message>
        <message>
            <source>Dark red</source>
            <translation>Тъмночервен</translation>
        </message>
        <message>
            <source>Green</source>
            <translation>Зелен</translation>
        </message>
        <message>
            <source>Dark green</source>
            <translation>Тъмнозелен</translation>
        </message>
        <message>
            <source>Blue</source>
            <translation>Син</translation>
        </message>
        <message>
            <source>Dark blue</source>
            <translation>Тъмносин</translation>
        </message>
        <message>
            <source>Cyan</source>
            <translation>Синьозелен</translation>
        </message>
        <message>
            <source>Dark cyan</source>
            <translation>Тъмен синьозелен</translation>
        </message>
        <message>
            <source>Magenta</source>
            <translation>Пурпурен</translation>
        </message>
        <message>
            <source>Dark magenta</source>
            <translation>Тъмнопурпурен</translation>
        </message>
        <message>
            <source>Yellow</source>
            <translation>Жълт</translation>
        </message>
        <message>
            <source>Dark yellow</source>
            <translation>Тъмножълт</translation>
        </message>
        <message>
            <source>Gray</source>
            <translation>Сив</translation>
        </message>
        <message>
            <source>Dark gray</source>
            <translation>Тъмносив</translation>
        </message>
        <message>
            <source>Light gray</source>
            <translation>Светлосив</translation>
        </message>
        <message>
            <source>Custom</source>
            <translation>Потребителски</translation>
        </message>
    </context>
    <context>
        <name>RelayTest</name>
        <message>
            <source>Relay Test</source>
            <translation>Тест релета</translation>
        </message>
        <message>
            <source>Finish</source>
            <translation>Край</translation>
        </message>
        <message>
            <source>Cycle: %1</source>
            <translation>Цикъл %1</translation>
        </message>
        <message>
            <source>The device left, so the test has stopped.</source>
            <translation>Устройството беше изключено, затова тестът спря.</translation>
        </message>
    </context>
    <context>
        <name>SetupDialog</name>
        <message>
            <source>Configuration</source>
            <translation>Настройка</translation>
        </message>
        <message>
            <source>English</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Български</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>SysDialog</name>
        <message>
            <source>Dialog</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>cl nvm</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>sn</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>rel tst</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>fl</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Close</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>15 characters; at most 15 bytes are sent, cut between whole characters (one outside ASCII takes 2 to 4 bytes)</source>
            <translation>15 знака; изпращат се най-много 15 байта, отрязани между цели знаци (знак извън ASCII заема от 2 до 4 байта)</translation>
        </message>
    </context>
    <context>
        <name>SystemFlags</name>
        <message>
            <source>Dialog</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>2 bytes address FM memory</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Close</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>TcpIo</name>
        <message>
            <source>TCP error</source>
            <translation>TCP грешка</translation>
        </message>
        <message>
            <source>Incompatible version: %1 %2 %3.</source>
            <translation>Несъвместима версия: %1 %2 %3.</translation>
        </message>
        <message>
            <source>Connection</source>
            <translation>Връзка</translation>
        </message>
        <message>
            <source>Access password:</source>
            <translation>Парола за достъп:</translation>
        </message>
        <message>
            <source>Unspported</source>
            <translation>Не се поддържа</translation>
        </message>
        <message>
            <source>Unsupported function</source>
            <translation>Функцията не се поддържа</translation>
        </message>
        <message>
            <source>The password is too long.</source>
            <translation>Паролата е твърде дълга.</translation>
        </message>
        <message>
            <source>A device is already connected.</source>
            <translation>Вече има свързано устройство.</translation>
        </message>
        <message>
            <source>The bridge board refused the password.</source>
            <translation>Мостовата платка отказа паролата.</translation>
        </message>
    </context>
    <context>
        <name>UsbIo</name>
        <message>
            <source>USB error</source>
            <translation>USB грешка</translation>
        </message>
        <message>
            <source>UDP error</source>
            <translation>UDP грешка</translation>
        </message>
        <message>
            <source>Failed to connect. Error: %1</source>
            <translation>Неуспешно свързване. Грешка: %1</translation>
        </message>
        <message>
            <source>Failed to connect. Error: %1
Maybe USB driver is not installed!</source>
            <translation>Неуспешно свързване. Грешка: %1
Възможно е USB драйверът да не е инсталиран!</translation>
        </message>
        <message>
            <source>Incompatible device: %1.</source>
            <translation>Несъвместимо устройство: %1.</translation>
        </message>
        <message>
            <source>Incompatible version: %1 %2 %3.</source>
            <translation>Несъвместима версия: %1 %2 %3.</translation>
        </message>
    </context>
</TS>
