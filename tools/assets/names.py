"""The inventory: every asset file the game uses, each with the recipe that makes it.

`jobs()` returns one Job per recipe; a job makes one file or a small group of files (a skeleton
makes NAME.json, NAME.atlas and NAME.png). Names are binding exactly as the screens ask for them,
spaces, capitals and misspellings included."""

import json
import os
from dataclasses import dataclass, field

import catalogue as C
import renderings

HERE = os.path.dirname(os.path.abspath(__file__))
RESOURCES = os.path.normpath(os.path.join(HERE, "..", "..", "resources"))


@dataclass
class Job:
    kind: str            # picture, voice, tune, effect, particle, skeleton, font
    outputs: list
    recipe: dict = field(default_factory=dict)

    @property
    def id(self):
        return self.outputs[0]


def _load(name):
    with open(os.path.join(RESOURCES, name), encoding="utf-8") as f:
        return json.load(f)


ITEM_SIZE = 170       # pictures inside the 234 x 230 bubble
WORD_SIZE = 150       # the letter word's picture inside the word bubble
COUNT_SIZE = 180      # countable objects
LETTER_COLORS = ["#ff3b30", "#ff9500", "#e6b800", "#34c759", "#00a7e1", "#5856d6", "#af52de", "#ff2d87"]
CATEGORY_COLORS = {1: "#ff6b6b", 2: "#ffa94d", 3: "#4dabf7", 4: "#b197fc", 5: "#63e6be",
                   6: "#ffd43b", 7: "#8ce99a", 8: "#f783ac", 9: "#ff8787", 10: "#69db7c"}


def picture_jobs():
    vis = _load("item_pictures.json")
    out = []

    def pic(name, opaque=False, **recipe):
        out.append(Job("picture", [name], dict(recipe, opaque=opaque)))

    for k in range(1, 27):
        color = LETTER_COLORS[(k - 1) % len(LETTER_COLORS)]
        pic(f"view1_alpha1_{k}.png", draw="glyph", text=C.LETTERS[k - 1], size=ITEM_SIZE, color=color, squashed=True)
        pic(f"view1_alpha2_{k}.png", draw="glyph", text=C.LETTERS[k - 1].lower(), size=ITEM_SIZE, color=color, squashed=True)
        pic(f"view1_alphaObj{k}.png", draw="item", visual=vis["letters"][str(k)], size=WORD_SIZE)
    for k in range(1, 11):
        pic(f"view1_alpha3_{k}.png", draw="glyph", text=str(k), size=ITEM_SIZE,
            color=LETTER_COLORS[(k - 1) % len(LETTER_COLORS)], squashed=True)
    for c in range(4, 11):
        for k in range(1, C.item_count(c) + 1):
            pic(f"view1_alpha{c}_{k}.png", draw="item", visual=vis["items"][f"{c}_{k}"], size=ITEM_SIZE, squashed=True)
    for k, e in enumerate(vis["count_objects"], start=1):
        pic(f"obj{k}.png", draw="item", visual={"emoji": e}, size=COUNT_SIZE)

    for c, slot in C.CATEGORY_SLOTS.items():
        icon = vis["category_icons"][str(c)]
        pic(f"level_selection_item_{slot}.png", draw="tile", size=150, icon=icon, color=CATEGORY_COLORS[c])
        pic(f"score_lvl{c}.png", draw="tile", size=110, icon=icon, color=CATEGORY_COLORS[c])
    for i in range(1, 10):
        e = vis["characters"][str(i)]
        pic(f"animal_selection_ite_{i}.png", draw="character_picture", size=170, emoji=e)
        pic(f"Ch{i}.png", draw="character_picture", size=104, emoji=e)
    pic("Ch0.png", draw="character_picture", size=104)

    # Bubbles and sky
    pic("Bubbles.png", draw="bubble", w=234, h=230, squashed=True)
    pic("animal_sele_babble.png", draw="bubble", w=260, h=260, tint=[170, 210, 255])
    tints = [[120, 200, 255], [255, 170, 220], [180, 255, 200], [255, 230, 140], [200, 170, 255]]
    for i in range(1, 15):
        size = 70 + (i * 37) % 64
        pic(f"mainscreen_Bubbles{i}.png", draw="bubble", w=size, h=size, tint=tints[i % len(tints)])
    pic("Background_Cloud.png", draw="cloud", w=320, h=160)
    pic("Cloud_Shadow.png", draw="cloud", w=260, h=120, color=[225, 235, 248], alpha=130, blur=3)
    pic("view1_think cloud.png", draw="think_cloud", w=340, h=220)
    pic("MS_Shadow.png", draw="shadow", w=300, h=90)

    # Buttons and toggles
    pic("mainscreen_Play.png", draw="button", size=200, color="#34c759", icon="play")
    pic("Score.png", draw="button", size=84, color="#ffb300", emoji="🏆")
    pic("Main_Setting.png", draw="button", size=84, color="#7e8cff", emoji="⚙️")
    pic("mainscreen_micon.png", draw="button", size=84, color="#ff7043", emoji="🔊")
    pic("mainscreen_mic_of.png", draw="button", size=84, color="#ff7043", emoji="🔈", off=True)
    pic("mainscreen_soundon.png", draw="button", size=84, color="#26c6da", emoji="🎵")
    pic("mainscreen_soundoff.png", draw="button", size=84, color="#26c6da", emoji="🎵", off=True)
    pic("level_back.png", draw="button", size=90, color="#ff9500", icon="back")
    pic("next-button.png", draw="button", size=110, color="#34c759", icon="next")
    pic("previous-button.png", draw="button", size=110, color="#34c759", icon="previous")
    pic("Setting_menu.png", draw="button", size=90, color="#af52de", emoji="🏠")
    pic("Setting_back.png", draw="button", size=90, color="#ff9500", icon="back")
    pic("Setting_Done.png", draw="button", size=100, color="#34c759", icon="check")
    pic("Setting_close.png", draw="button", size=100, color="#ff3b30", icon="cross")
    pic("Reset_Score.png", draw="button", size=100, color="#ff6b6b", emoji="🔄")
    pic("ScoreNxt.png", draw="button", size=80, color="#1e88e5", icon="next")
    pic("Scorepre.png", draw="button", size=80, color="#1e88e5", icon="previous")
    pic("Setting_screen_SoundOn.png", draw="button", size=150, color="#ff7043", emoji="🗣️")
    pic("Setting_screen_SOundofff.png", draw="button", size=150, color="#ff7043", emoji="🗣️", dim=True, off=True)
    pic("Setting_screen_Musicon.png", draw="button", size=150, color="#26c6da", emoji="🎵")
    pic("Setting_screen_Musicoff.png", draw="button", size=150, color="#26c6da", emoji="🎵", dim=True, off=True)
    pic("Setting_screen_Hinton.png", draw="button", size=150, color="#ffca28", emoji="💡")
    pic("Setting_screen_hintoff.png", draw="button", size=150, color="#ffca28", emoji="💡", dim=True, off=True)
    pic("flower1.png", draw="flower", size=56, lit=False)
    pic("flower2.png", draw="flower", size=56, lit=True)
    pic("Setting_screen_Geer.png", draw="gear", size=100)

    # Panels, plates and frames
    pic("Setting_screen_Settting_Back.png", draw="plate", w=440, h=110, color="#42a5f5")
    pic("Setting_screen_Panel.png", draw="plate", w=560, h=200, color="#ffe082", radius=40)
    pic("Reset_Popup.png", draw="plate", w=460, h=300, color="#fff3c4", radius=50)
    pic("high_score_Txt_Back.png", draw="plate", w=440, h=110, color="#ffca28")
    pic("Level_Name_Back.png", draw="plate", w=420, h=100, color="#e3f6ff")
    pic("Score_and_Number.png", draw="plate", w=170, h=175, color="#fff8e1", radius=36, stripe="#ffe0a3")
    pic("Gold.png", draw="score_frame", w=200, h=190, gold=True)
    pic("ScoreBubble.png", draw="score_frame", w=190, h=180, gold=False)
    pic("Title.png", draw="title", w=680, h=210, text="Tumbleroot")

    # Landscapes and full-screen backgrounds (landscapes.py)
    for theme in range(1, 7):
        for layer in ("back_1", "back_2", "front_1", "front_2"):
            pic(f"backgroundImg_{layer.split('_')[0]}_{theme}_{layer.split('_')[1]}.png",
                draw="landscape", theme=theme, layer=layer, opaque=(layer == "back_1"))
    pic("backgroundImg_back_1_v2.png", draw="landscape", theme=1, layer="back_2_v2")
    for name, scene in (("mainscreen_bgipad.png", "main_bg"), ("mainscreen_grassipad.png", "main_grass"),
                        ("animal_selection_bg_sky.png", "select_sky"), ("animal_selection_bg_forrest.png", "select_forest"),
                        ("animal_selection_bg.png", "select_ground"), ("Setting_screen_ipadbg.png", "settings_bg"),
                        ("Splash.png", "splash")):
        pic(name, draw="scene_background", scene=scene, opaque=scene in ("main_bg", "select_sky", "settings_bg", "splash"))
    return out


# --- Voices -------------------------------------------------------------------------------------

LETTER_SAY = ["ay", "bee", "see", "dee", "ee", "eff", "jee", "aitch", "eye", "jay", "kay", "el",
              "em", "en", "oh", "pee", "cue", "are", "ess", "tee", "you", "vee", "double you", "ex",
              "why", "zee"]
PLURALS = {
    "Star": "stars", "Circle": "circles", "Diamond": "diamonds", "Heart": "hearts", "Hexagon": "hexagons",
    "Oval": "ovals", "Pentagon": "pentagons", "Rectangle": "rectangles", "Square": "squares",
    "Triangle": "triangles", "Air balloon": "balloons", "Ball": "balls", "Blocks": "blocks",
    "Bucket": "buckets", "Bus": "buses", "Car": "cars", "Drum": "drums", "Helicopter": "helicopters",
    "Rocket": "rockets", "Rocking horse": "rocking horses", "Ship": "ships", "Space machine": "space machines",
    "Sports car": "sports cars", "Train": "trains", "Windmill": "windmills", "Bee": "bees",
    "Butterfly": "butterflies", "Camel": "camels", "Cat": "cats", "Chameleon": "chameleons", "Cow": "cows",
    "Dog": "dogs", "Donkey": "donkeys", "Duck": "ducks", "Goat": "goats", "Squirrel": "squirrels",
    "Mouse": "mice", "Owl": "owls", "Rooster": "roosters", "Weasel": "weasels",
    "Brontosaurus": "brontosauruses", "Deer": "deer", "Elephant": "elephants", "Giraffe": "giraffes",
    "Gorilla": "gorillas", "Hippo": "hippos", "Kangaroo": "kangaroos", "Leopard": "leopards",
    "Lion": "lions", "Monkey": "monkeys", "Pig": "pigs", "Rhino": "rhinos", "Turtle": "turtles",
    "Walrus": "walruses", "Zebra": "zebras", "Apple": "apples", "Banana": "bananas", "Cherry": "cherries",
    "Dragon fruit": "dragon fruits", "Grapes": "grapes", "Kiwi": "kiwis", "Mango": "mangoes",
    "Orange": "oranges", "Papaya": "papayas", "Peach": "peaches", "Pineapple": "pineapples",
    "Rasberry": "raspberries", "Star fruit": "star fruits", "Strawberry": "strawberries",
    "Watermelon": "watermelons", "Broccoli": "broccoli", "Carrot": "carrots", "Cauliflower": "cauliflowers",
    "Eggplant": "eggplants", "Garlic": "garlic", "Ginger": "ginger", "Lemon": "lemons", "Onion": "onions",
    "Pumpkin": "pumpkins", "Purple cabbage": "purple cabbages", "Red chilli": "red chillies",
    "Red pepper": "red peppers", "Spinach": "spinach", "Sweet potato": "sweet potatoes", "Tomato": "tomatoes",
}
NUMBER_PLURALS = ["ones", "twos", "threes", "fours", "fives", "sixes", "sevens", "eights", "nines", "tens"]
# What the spoken name says where the written one would be misread by the synthesiser.
SPOKEN = {"Rasberry": "raspberry", "Note book": "notebook", "Yo yo": "yo-yo", "Red chilli": "red chili"}


def spoken(name):
    return SPOKEN.get(name, name).lower()


def meant(name):
    """The words a clip saying `name` is heard as, for the recogniser's check."""
    return SPOKEN.get(name, name).replace("-", " ")


def voice_jobs(rendering=None):
    """Every voice clip's job, with the chosen renderings (resources/voice_renderings.json) folded
    into its recipe; `rendering` = (lexicon, clips) gives others (the rendering search's trials)."""
    calls = _load("animal_calls.json")
    lexicon, chosen = rendering if rendering is not None else renderings.load()
    out = []

    def voice(name, text, say=None, **extra):
        """`text` is what the clip means (checked by the recogniser); `say` what the synthesiser
        is given, when it differs."""
        recipe = dict(extra, text=text, say=say or text)
        out.append(Job("voice", [name], renderings.apply(recipe, chosen.get(name, {}), lexicon)))

    for k in range(1, 27):
        word = C.LETTER_WORDS[k - 1]
        letter, say = C.LETTERS[k - 1], LETTER_SAY[k - 1]
        voice(f"sndview1_level1_{k}.mp3", f"{letter} is for {meant(word)}", f"{say}, is for {spoken(word)}.")
        voice(f"sndview1_alpha_{k}.mp3", letter, f"{say}.")
        voice(f"sndview1_alphaObj_{k}.mp3", meant(word), f"{spoken(word)}.")
        voice(f"sndview2_level1_{k}.mp3", f"can you find the letter {letter}", f"Can you find the letter {say}?")
        voice(f"sndall_level1_{k}.mp3", f"{letter}'s", f"{say}s.")
    for k in range(1, 11):
        word = C.NUMBER_WORDS[k - 1]
        voice(f"sndview1_level3_{k}.mp3", word, f"{word.lower()}.")
        voice(f"sndview2_level3_{k}.mp3", f"can you find the number {word}", f"Can you find the number {word.lower()}?")
        voice(f"sndall_level3_{k}.mp3", NUMBER_PLURALS[k - 1], f"{NUMBER_PLURALS[k - 1]}.")
    for c in range(4, 11):
        for k in range(1, C.item_count(c) + 1):
            name = C.item_name(c, k)
            say = spoken(name)
            voice(f"sndview1_level{c}_{k}.mp3", meant(name), f"{say}.")
            if c == 4:
                voice(f"sndview2_level4_{k}.mp3", f"can you find the color {meant(name)}", f"Can you find the color {say}?")
                voice(f"sndall_level4_{k}.mp3", f"tap all the {meant(name)} bubbles", f"Tap all the {say} bubbles.")
                continue
            voice(f"sndview2_level{c}_{k}.mp3", f"can you find the {meant(name)}", f"Can you find the {say}?")
            plural = PLURALS[name]
            if c == 5:   # completes "tap all the"
                voice(f"sndall_level5_{k}.mp3", plural, f"{plural}.")
                continue
            # The Play scene plays Vegetables Item 4's request from file 5 and Item 5's from file 4,
            # so each of the two files says the Item it is played for.
            file_item = {4: 5, 5: 4}.get(k, k) if c == 10 else k
            voice(f"sndall_level{c}_{file_item}.mp3", f"tap all the {plural}", f"Tap all the {plural}.")
    for c, file in C.CATEGORY_VOICES.items():
        name = {8: "Zoo animals"}.get(c, C.CATEGORY_NAMES[c])
        voice(file, name.lower(), name.replace("Uppercase", "Upper case").replace("Lowercase", "Lower case") + ".")
    for file, text in (("PICK THE CHATAGORY YOU WANT TO PLAY.mp3", "pick the category you want to play"),
                       ("SELECT YOUR CHARACTER.mp3", "select your character"),
                       ("LEARNING TIME .mp3", "learning time"), ("PLAYING TIME.mp3", "playing time"),
                       ("BUBBLE POPING TIME .mp3", "bubble popping time"), ("YOU DID IT .mp3", "you did it")):
        voice(file, text, text.capitalize() + ("!" if "time" in text or "did" in text else "."))
    # The Play scene starts the rest of the request 0.8 s after this clip: it must be over by then.
    voice("tap all the.mp3", "tap all the", "Tap all the", tempo=1.15, pad=[0.04, 0.0])
    for file, text in (("Sun_Claver.mp3", "clever"), ("Sun_Correct.mp3", "correct"),
                       ("Sun_Fantastic.mp3", "fantastic"), ("Sun_Good Job.mp3", "good job"),
                       ("Sun_Intaligent.mp3", "intelligent"), ("Sun_Perfect.mp3", "perfect"),
                       ("Sun_Smart.mp3", "smart"), ("Sun_Superb.mp3", "superb"), ("Sun_To Good.mp3", "too good"),
                       ("Sun_Very Good.mp3", "very good"), ("Sun_Very Quick.mp3", "very quick"),
                       ("Sun_Well Done.mp3", "well done")):
        voice(file, text, text.capitalize() + "!", pitch=200)
    # Jingles, the sun's celebration and the animals' calls: not checked by the recogniser.
    voice("Pellorin.mp3", "tumbleroot", "Tumble root!", bed="tunes/jingle.abc", voice_at=1.2, length=4.26,
          pitch=150, check=False)
    voice("congratulations.mp3", "congratulations", "Congratulations!", bed="tunes/fanfare.abc", voice_at=1.0,
          length=3.5, pitch=200, check=False)
    # The title's animal call is heard among the effects, so it takes their loudness.
    voice("main_screen_animal_sound_3.mp3", "ooh ooh ah ah", "Ooh ooh, ah ah!", pitch=400, check=False,
          loudness="effect")
    character_calls = {1: ("Munch, munch!", 300), 2: ("Grrr. Roar!", -500), 3: ("Neigh!", 200),
                       4: ("Oink, oink!", 300), 5: ("Neigh, neigh!", 100), 6: ("Toot, toot!", -300),
                       7: ("Hop, hop!", 300), 8: ("Woof, woof!", 0), 9: ("Roar!", -600)}
    for i, (say, pitch) in character_calls.items():
        voice(f"animal_{i}_animation_sound.mp3", say.lower(), say, pitch=pitch, check=False, loudness="effect")
    for k in range(1, 16):
        voice(f"sndview1_anim1_{k}.mp3", calls["farm"][k - 1], calls["farm"][k - 1] + ".")
        voice(f"sndview1_anim2_{k}.mp3", calls["zoo"][k - 1], calls["zoo"][k - 1] + ".")
    return out


def audio_jobs():
    effects = _load("effects.json")
    out = []
    for name, tune in (("MAIN SCRREN.mp3", "main"), ("LEVEL SCREEN.mp3", "level"),
                       *((f"MUSIC_0{t}.mp3", f"theme{t}") for t in range(1, 7))):
        out.append(Job("tune", [name], {"abc": f"tunes/{tune}.abc"}))
    for name, recipe in effects.items():
        if name.startswith("_"):
            continue
        out.append(Job("effect", [name], recipe))
    return out


def particle_jobs():
    out = []
    for name in ("PhaseCompleteParticle", "eventPartical1", "Bubble_Particle", "Bubble_Rotation_Particle"):
        out.append(Job("particle", [f"{name}.plist"], {"name": name}))
    for tex in ("particle_bubble.png", "particle_star.png", "particle_sparkle.png", "particle_confetti.png"):
        out.append(Job("particle_texture", [tex], {"name": tex}))
    return out


SKELETONS = ["lion", "MS_Monkey", "Ms_Squirrel", "Giraff", "elephant", "pinkBlueButterfly1png", "Zebra",
             "Turtle_400", "snail", "sun", "owl", "horse", "Bee", "tiger", "pig", "dear", "dog"]


def skeleton_jobs():
    return [Job("skeleton", [f"{n}.json", f"{n}.atlas", f"{n}.png"], {"name": n}) for n in SKELETONS]


# Where Debian's font packages put the files the font table names.
SYSTEM_FONTS = "/usr/share/fonts/truetype"


def font_jobs():
    """The font table and the files it names, under fonts/: a platform without fontconfig (the
    phone) reads them from the resources and draws the labels with the desktop's own faces."""
    files = []
    with open(os.path.join(RESOURCES, "fonts", "font_table.txt"), encoding="utf-8") as f:
        for line in f:
            fields = [field.strip() for field in line.split("|")]
            if line.lstrip().startswith("#") or len(fields) != 3 or fields[2] in files:
                continue
            files.append(fields[2])
    outputs = ["fonts/font_table.txt"] + [f"fonts/{name}" for name in files]
    return [Job("font", outputs, {"reads": ["fonts/font_table.txt"], "files": files, "from": SYSTEM_FONTS})]


def jobs():
    return picture_jobs() + voice_jobs() + audio_jobs() + particle_jobs() + skeleton_jobs() + font_jobs()


if __name__ == "__main__":
    all_jobs = jobs()
    names = [n for j in all_jobs for n in j.outputs]
    assert len(names) == len(set(names)), "duplicate output names"
    for j in all_jobs:
        print(j.kind, *j.outputs, sep="\t")
