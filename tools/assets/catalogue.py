"""The game's teaching content as the asset recipes need it: Categories, Items, letter words.

The C++ catalogue (content/catalogue.h) is the game's own copy; this one only drives what the
pictures and voices show and say. The C++ asset test cross-checks the two through the file names.
"""

LETTER_WORDS = [
    "Apple", "Ball", "Car", "Duck", "Elephant", "Fish", "Gift", "Helicopter", "Ice cream",
    "Jacket", "Kite", "Lemon", "Mouse", "Note book", "Octopus", "Panda", "Quail", "Robot", "Ship",
    "Turtle", "Umbrella", "Van", "Watch", "Xylophone", "Yo yo", "Zebra",
]
LETTERS = [chr(ord("A") + i) for i in range(26)]

NUMBER_WORDS = ["One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine", "Ten"]

ITEMS = {
    4: ["Black", "Blue", "Brown", "Gray", "Green", "Orange", "Pink", "Purple", "Red", "White",
        "Yellow"],
    5: ["Circle", "Diamond", "Heart", "Hexagon", "Oval", "Pentagon", "Rectangle", "Square", "Star",
        "Triangle"],
    6: ["Air balloon", "Ball", "Blocks", "Bucket", "Bus", "Car", "Drum", "Helicopter", "Rocket",
        "Rocking horse", "Ship", "Space machine", "Sports car", "Train", "Windmill"],
    7: ["Bee", "Butterfly", "Camel", "Cat", "Chameleon", "Cow", "Dog", "Donkey", "Duck", "Goat",
        "Squirrel", "Mouse", "Owl", "Rooster", "Weasel"],
    8: ["Brontosaurus", "Deer", "Elephant", "Giraffe", "Gorilla", "Hippo", "Kangaroo", "Leopard",
        "Lion", "Monkey", "Pig", "Rhino", "Turtle", "Walrus", "Zebra"],
    9: ["Apple", "Banana", "Cherry", "Dragon fruit", "Grapes", "Kiwi", "Mango", "Orange", "Papaya",
        "Peach", "Pineapple", "Rasberry", "Star fruit", "Strawberry", "Watermelon"],
    10: ["Broccoli", "Carrot", "Cauliflower", "Eggplant", "Garlic", "Ginger", "Lemon", "Onion",
         "Pumpkin", "Purple cabbage", "Red chilli", "Red pepper", "Spinach", "Sweet potato",
         "Tomato"],
}

CATEGORY_NAMES = {
    1: "Uppercase Letters", 2: "Lowercase Letters", 3: "Numbers", 4: "Colors", 5: "Shapes",
    6: "Toys", 7: "Farm Animals", 8: "Zoo Animals", 9: "Fruits", 10: "Vegetables",
}
# The voice each Category's tile says, and the category screen slot that shows it.
CATEGORY_VOICES = {
    1: "UPPER CASE ALPHABETS .mp3", 2: "LOWER CASE ALPHABETS.mp3", 3: "NUMBERS.mp3",
    4: "COLORS .mp3", 5: "SHAPES.mp3", 6: "TOYS.mp3", 7: "FARM ANIMALS.mp3", 8: "ANIMALS.mp3",
    9: "FRUITS.mp3", 10: "VEGETABLES.mp3",
}
CATEGORY_SLOTS = {3: 1, 1: 2, 2: 3, 4: 4, 8: 5, 7: 6, 9: 7, 5: 8, 10: 9, 6: 10}

# The nine Characters, by index: skeleton file stem and the animal it is.
CHARACTERS = {
    1: ("Giraff", "giraffe"), 2: ("tiger", "tiger"), 3: ("Zebra", "zebra"), 4: ("pig", "pig"),
    5: ("horse", "horse"), 6: ("elephant", "elephant"), 7: ("dear", "deer"), 8: ("dog", "dog"),
    9: ("lion", "lion"),
}


def item_count(category):
    if category in (1, 2):
        return 26
    if category == 3:
        return 10
    return len(ITEMS[category])


def item_name(category, item):
    """The written name (Learn list) of an Item, 1-based."""
    if category == 1:
        return LETTER_WORDS[item - 1]
    if category == 2:
        return LETTER_WORDS[item - 1].lower()
    if category == 3:
        return NUMBER_WORDS[item - 1]
    return ITEMS[category][item - 1]
