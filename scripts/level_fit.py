"""The level scene's share of the front-end finish: its background music."""


def add_fit(obj, c):
    """Adds the level's music loop, played through the music group from the first frame."""
    obj("Level Music", comps=[c("AudioSource", clip="levelMusic", loop=True, playOnAwake=True, music=True,
                                volume=0.55)])
