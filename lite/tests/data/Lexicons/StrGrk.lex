# A Greek lexicon of the New Testament keyed by Strong's number: a title line,
# a language line, then one entry a line (number, a blank, its text).
Title Concise Greek Dictionary of the New Testament
Language Greek
25 agapao, ag-ap-ah'-o; to love (in a social or moral sense): - (be-)love(-ed).
26 agape, ag-ah'-pay; love, i.e. affection or benevolence; specially (plural) a love-feast: - (feast of) charity(-ably), dear, love.
2316 theos, theh'-os; a deity, especially (with 3588) the supreme Divinity; figuratively a magistrate; by Hebraism very: - exceeding, God, god(-ly, -ward).
2889 kosmos, kos'-mos; orderly arrangement, i.e. decoration; by implication the world (in a wide or narrow sense, including its inhabitants, literally or figuratively): - adorning, world.
