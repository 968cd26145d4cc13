# A Hebrew lexicon of the Old Testament keyed by Strong's number: a title line,
# a language line, then one entry a line (number, a blank, its text).
Title Concise Hebrew and Chaldee Dictionary
Language Hebrew
430 'elohiym, el-o-heem'; plural of 433; gods in the ordinary sense; but specifically used (in the plural thus, especially with the article) of the supreme God: - angels, exceeding, God (gods) (-dess, -ly), (very) great, judges, mighty.
776 'erets, eh'-rets; from an unused root probably meaning to be firm; the earth (at large, or partitively a land): - common, country, earth, field, ground, land, world.
1254 bara', baw-raw'; a primitive root; (absolutely) to create; (qualified) to cut down (a wood), select, feed (as formative processes): - choose, create (creator), cut down, dispatch, do, make (fat).
8064 shamayim, shaw-mah'-yim; dual of an unused singular shameh; from an unused root meaning to be lofty; the sky (as aloft; the dual perhaps alluding to the visible arch in which the clouds move, as well as to the higher ether where the celestial bodies revolve): - air, X astrologer, heaven(-s).
